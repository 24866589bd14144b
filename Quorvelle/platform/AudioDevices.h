#pragma once

#include <QtCore/QString>

#include <functional>
#include <optional>

namespace quorvelle {

// One device of the sound server as the tiles need it.
struct AudioDevice {
    // The server's name for the device, used to address writes.
    QString name;
    // What a person reads; may be empty.
    QString description;
    bool isMuted = false;
    // The average of the channels, 0…1.
    double volume = 0;
    bool canSetMute = false;
    // Whether the server reports a volume for the device (and so scales it); without one `volume`
    // means nothing.
    bool canSetVolume = false;
};

// The sound server (PulseAudio, or PipeWire's pulse server). The server answers later, never at
// once: every question is answered on the main thread within about a second, with nothing when the
// server is gone or does not answer in time, so the caller never waits on it.
class AudioDevices {
public:
    using DeviceAnswer = std::function<void(std::optional<AudioDevice>)>;

    virtual ~AudioDevices() = default;

    // The default input; nothing when there is none, when no server answers, or when the default is
    // the monitor of an output (that is no microphone).
    virtual void defaultSource(DeviceAnswer done) = 0;
    // Fire and forget: what happened shows in the next reading.
    virtual void setSourceMute(const QString& name, bool muted) = 0;
    // Sets every channel so that their average becomes `volume` (0…1), keeping the balance.
    virtual void setSourceVolume(const QString& name, double volume) = 0;

    // The default output, in one question; nothing when there is none or no server answers. Its
    // volume is the average of the channels, clamped to 0…1 (a server may amplify beyond 100 %).
    virtual void defaultSink(DeviceAnswer done) = 0;
    // As for a source. A question asked after a write is answered with the write done.
    virtual void setSinkMute(const QString& name, bool muted) = 0;
    virtual void setSinkVolume(const QString& name, double volume) = 0;
};

// The name a person reads for a device; nothing when it reports none.
[[nodiscard]] inline std::optional<QString> audioDeviceName(const AudioDevice& device)
{
    const QString name = device.description.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace quorvelle
