#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

class AudioDevices;
struct AudioDevice;
class UserDefaults;

// The default input device: its name, whether it is muted and whether it can be muted. It has no
// timer: the microphone tile refreshes it while it is shown, and a toggle re-reads it itself.
class MicrophoneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by LiveModels")
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY deviceNameChanged)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY isMutedChanged)
    Q_PROPERTY(bool hasDevice READ hasDevice NOTIFY hasDeviceChanged)
    Q_PROPERTY(bool canMute READ canMute NOTIFY canMuteChanged)
public:
    // Both must outlive the model.
    MicrophoneModel(AudioDevices& audio, UserDefaults& defaults, QObject* parent = nullptr);

    [[nodiscard]] QString deviceName() const { return m_deviceName; }
    [[nodiscard]] bool isMuted() const { return m_isMuted; }
    [[nodiscard]] bool hasDevice() const { return m_hasDevice; }
    [[nodiscard]] bool canMute() const { return m_canMute; }

    // Re-reads the default input. One question at a time: one asked meanwhile is asked again when
    // the answer comes, so a toggle's read never reports the state from before its write.
    Q_INVOKABLE void refresh();
    // Mutes or unmutes the default input, taking the state from the last refresh, then refreshes;
    // does nothing at all when there is no input.
    Q_INVOKABLE void toggleMute();

    // The volume to put back on unmuting a device muted through its volume: 1.0 when missing, of
    // another kind or not finite; clamped to 0…1.
    [[nodiscard]] static double restoreVolume(const UserDefaults& defaults);

    static constexpr double muteThreshold = 0.001;

signals:
    void deviceNameChanged();
    void isMutedChanged();
    void hasDeviceChanged();
    void canMuteChanged();

private:
    void apply(const std::optional<AudioDevice>& device);
    void toggle(const AudioDevice& device);

    AudioDevices& m_audio;
    UserDefaults& m_defaults;
    QString m_deviceName = QStringLiteral("Microphone");
    bool m_isMuted = false;
    bool m_hasDevice = false;
    bool m_canMute = false;
    bool m_reading = false;
    bool m_readAgain = false;
};

} // namespace quorvelle
