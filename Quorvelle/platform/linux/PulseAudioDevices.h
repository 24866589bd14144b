#pragma once

#include "platform/AudioDevices.h"

#include <QtCore/QHash>
#include <QtCore/QObject>

#include <chrono>
#include <functional>
#include <memory>

// libpulse's connection and requests, declared as libpulse does.
struct pa_context;
struct pa_operation;

namespace quorvelle {

struct PulseAudioDevicesQuestion;

// The sound server through libpulse, on its own threaded main loop. The connection is kept and
// made again, at most every few seconds, after the server went away; every question is answered on
// the main thread within `limit`, with nothing when the server does not answer by then.
class PulseAudioDevices final : public QObject, public AudioDevices {
    Q_OBJECT
public:
    // `server` is a libpulse server string ("unix:/path"); empty: the user's default server.
    explicit PulseAudioDevices(QString server = {}, std::chrono::milliseconds limit = std::chrono::milliseconds(1000),
                               QObject* parent = nullptr);
    ~PulseAudioDevices() override;

    void defaultSource(DeviceAnswer done) override;
    void setSourceMute(const QString& name, bool muted) override;
    void setSourceVolume(const QString& name, double volume) override;
    void defaultSink(DeviceAnswer done) override;
    void setSinkMute(const QString& name, bool muted) override;
    void setSinkVolume(const QString& name, double volume) override;

    // How often a connection was started; a kept connection starts none.
    [[nodiscard]] int connectionsMade() const;

    struct Loop;

    // On the main thread: the answer to question `id`; one that came after its time-out is dropped.
    void deliver(quint64 id, std::optional<AudioDevice> device);

private:
    // Runs `request` on the connection, made or made again first; nothing when there is none.
    void withContext(std::function<void(pa_context*)> request);
    // Sends the question `request` makes and hands its answer to `done` within the limit.
    void ask(std::function<pa_operation*(pa_context*, PulseAudioDevicesQuestion*)> request, DeviceAnswer done);
    // Reads the device through `read`, then writes its channels scaled to the average `volume`.
    void scale(pa_operation* (*read)(pa_context*, const char*, PulseAudioDevicesQuestion*), const QString& name,
               double volume);

    std::unique_ptr<Loop> m_loop;
    std::chrono::milliseconds m_limit;
    quint64 m_nextID = 1;
    QHash<quint64, DeviceAnswer> m_waiting;
};

} // namespace quorvelle
