#pragma once

#include "platform/SystemSound.h"

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QObject>

#include <cstdint>

struct ca_context;

namespace quorvelle {

// Event sounds through libcanberra, which finds them in the desktop's sound theme and plays them on
// the sound server. The context is made at the first sound, so a session that never plays one
// never connects.
class CanberraSystemSound final : public SystemSound {
public:
    CanberraSystemSound() = default;
    ~CanberraSystemSound() override;
    CanberraSystemSound(const CanberraSystemSound&) = delete;
    CanberraSystemSound& operator=(const CanberraSystemSound&) = delete;

    void play(const QString& eventID) override;
    [[nodiscard]] quint32 startLoop(const QString& eventID) override;
    void stopLoop(quint32 loop) override;

private:
    struct Loop {
        QByteArray event;
        QElapsedTimer started;
    };

    [[nodiscard]] bool ensureContext();
    // Plays one round of a loop; false when it cannot be played.
    bool playRound(quint32 loop);
    // On the main thread, after libcanberra's thread said a round ended.
    void roundEnded(quint32 loop, int error);
    static void finished(ca_context* context, std::uint32_t id, int error, void* userdata);

    ca_context* m_context = nullptr;
    bool m_failed = false;
    QHash<quint32, Loop> m_loops;
    quint32 m_lastLoop = 0;
    // Receives the ends of rounds on the main thread; goes after the context, so no end is lost
    // while the context is torn down and none arrives after.
    QObject m_mainThread;
};

} // namespace quorvelle
