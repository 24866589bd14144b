#pragma once

#include "platform/MediaPlayers.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace testing_support {

// Players in memory. Questions wait until the test calls answer(); a player in `silent` never
// answers a read (answer() gives it nothing, as the real service does after its time-out).
class FakeMediaPlayers final : public quorvelle::MediaPlayers {
public:
    void players(PlayersAnswer done) override;
    void read(const QString& busName, ReadingAnswer done) override;
    void command(const QString& busName, const QString& method) override;

    // Answers the waiting questions, also those asked by the answers, until none waits; returns
    // how many were answered.
    int answer();

    // Bus name → what it reports.
    QMap<QString, quorvelle::MediaPlayerReading> running;
    QStringList silent;
    QList<QPair<QString, QString>> commands;
    QStringList reads;

private:
    QList<std::function<void()>> m_waiting;
};

} // namespace testing_support
