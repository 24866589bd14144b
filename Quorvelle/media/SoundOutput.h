#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

class AudioDevices;
struct AudioDevice;

// The default sound output: its name, volume and mute as last read, and the volume and mute
// controls. Nothing is kept between launches; it has no timer: the volume tile refreshes it while
// it is shown. Every answer of the sound server comes later, so no operation waits.
class SoundOutput : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(float volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY isMutedChanged)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY deviceNameChanged)
    Q_PROPERTY(bool hasVolume READ hasVolume NOTIFY hasVolumeChanged)
public:
    // `audio` must outlive the model.
    explicit SoundOutput(AudioDevices& audio, QObject* parent = nullptr);

    [[nodiscard]] float volume() const { return m_volume; }
    [[nodiscard]] bool isMuted() const { return m_isMuted; }
    [[nodiscard]] QString deviceName() const { return m_deviceName; }
    [[nodiscard]] bool hasVolume() const { return m_hasVolume; }

    // Re-reads the default output; without one nothing changes. A change of the volume of 0.005
    // or less is not taken. One question at a time: one asked meanwhile is asked again when the
    // answer comes, so a write's refresh never reports the state from before it.
    Q_INVOKABLE void refresh();
    // Writes `value` clamped to 0…1 (not a number counts as 0), unmutes an output shown muted when
    // the value is above 0, then refreshes; nothing at all without a default output.
    Q_INVOKABLE void setVolume(double value);
    // Writes the mute, then refreshes; nothing at all without a default output.
    Q_INVOKABLE void setMuted(bool muted);

    static constexpr float ignoredChange = 0.005f;

signals:
    void volumeChanged();
    void isMutedChanged();
    void deviceNameChanged();
    void hasVolumeChanged();

private:
    void apply(const AudioDevice& device);

    AudioDevices& m_audio;
    float m_volume = 0;
    bool m_isMuted = false;
    QString m_deviceName = QStringLiteral("Speakers");
    bool m_hasVolume = false;
    bool m_reading = false;
    bool m_readAgain = false;
};

} // namespace quorvelle
