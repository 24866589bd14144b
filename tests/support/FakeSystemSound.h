#pragma once

#include "platform/SystemSound.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

namespace testing_support {

// Records the sounds played, by event name, and the loops that are playing.
class FakeSystemSound final : public quorvelle::SystemSound {
public:
    void play(const QString& eventID) override { played.append(eventID); }
    [[nodiscard]] quint32 startLoop(const QString& eventID) override
    {
        looped.append(eventID);
        playingLoops.append(++m_lastLoop);
        return m_lastLoop;
    }
    void stopLoop(quint32 loop) override { playingLoops.removeAll(loop); }

    QStringList played;
    // Every loop started, by event name; and the handles of those still playing.
    QStringList looped;
    QList<quint32> playingLoops;

private:
    quint32 m_lastLoop = 0;
};

} // namespace testing_support
