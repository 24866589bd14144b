#pragma once

#include "platform/MediaPlayers.h"

#include <QtCore/QObject>
#include <QtDBus/QDBusConnection>

#include <chrono>

class QVariant;

namespace quorvelle {

// The media players of a session bus through MPRIS. Every call is asynchronous and bounded by
// `limit`; a player that never answers gives nothing.
class MprisMediaPlayers final : public QObject, public MediaPlayers {
    Q_OBJECT
public:
    explicit MprisMediaPlayers(QDBusConnection bus, std::chrono::milliseconds limit = std::chrono::milliseconds(1000),
                               QObject* parent = nullptr);

    void players(PlayersAnswer done) override;
    void read(const QString& busName, ReadingAnswer done) override;
    void command(const QString& busName, const QString& method) override;

    // A player's Metadata map as sent (an a{sv} argument or a map) into the reading: the title
    // when it is a text, the first artist when it is a list of texts (or a text), both cut to
    // textLimit characters; anything else leaves them empty.
    static void readMetadata(const QVariant& metadata, MediaPlayerReading& reading);

    static constexpr qsizetype textLimit = 300;

private:
    QDBusConnection m_bus;
    std::chrono::milliseconds m_limit;
};

} // namespace quorvelle
