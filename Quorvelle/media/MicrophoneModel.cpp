/*
 * Shows the mute state of the default input and toggles it, through the device's own mute switch
 * where that can be set and otherwise by moving its volume to 0 and back. Every read and toggle
 * asks for the default device anew and goes on in a callback, which a QPointer guards in case the
 * model is gone by then. toggle() writes and then calls refresh(), and apply() is where the shown
 * fields change.
 */
#include "MicrophoneModel.h"

#include "platform/AudioDevices.h"
#include "platform/UserDefaults.h"

#include <QtCore/QPointer>

#include <algorithm>
#include <cmath>

namespace quorvelle {

namespace {

const QString microphoneModelRestoreKey = QStringLiteral("micMuteRestoreVolume");

} // namespace

MicrophoneModel::MicrophoneModel(AudioDevices& audio, UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_audio(audio)
    , m_defaults(defaults)
{
}

double MicrophoneModel::restoreVolume(const UserDefaults& defaults)
{
    const auto kind = defaults.kind(microphoneModelRestoreKey);
    double value = 1.0;
    if (kind == UserDefaults::Kind::Double)
        value = defaults.doubleValue(microphoneModelRestoreKey, 1.0);
    else if (kind == UserDefaults::Kind::Integer)
        value = double(defaults.integer(microphoneModelRestoreKey, 1));
    // Checked before the clamp, since std::clamp passes NaN through unchanged.
    if (!std::isfinite(value))
        return 1.0;
    return std::clamp(value, 0.0, 1.0);
}

void MicrophoneModel::refresh()
{
    if (m_reading) {
        // However many calls arrive during a read, they lead to one further read.
        m_readAgain = true;
        return;
    }
    m_reading = true;
    m_audio.defaultSource([self = QPointer(this)](std::optional<AudioDevice> device) {
        if (!self)
            return;
        self->m_reading = false;
        self->apply(device);
        if (self->m_readAgain) {
            self->m_readAgain = false;
            self->refresh();
        }
    });
}

void MicrophoneModel::apply(const std::optional<AudioDevice>& device)
{
    // Without a device only hasDevice changes; the name and mute state keep their last values.
    if (!device) {
        if (m_hasDevice) {
            m_hasDevice = false;
            emit hasDeviceChanged();
        }
        return;
    }
    bool muted = false;
    bool canMute = false;
    if (device->canSetMute) {
        muted = device->isMuted;
        canMute = true;
    } else {
        // With no mute switch a volume near zero counts as muted: 0.0005 does, 0.01 does not.
        muted = device->volume < muteThreshold;
        canMute = device->canSetVolume;
    }
    const QString name = audioDeviceName(*device).value_or(QStringLiteral("Microphone"));
    if (!m_hasDevice) {
        m_hasDevice = true;
        emit hasDeviceChanged();
    }
    if (m_deviceName != name) {
        m_deviceName = name;
        emit deviceNameChanged();
    }
    if (m_isMuted != muted) {
        m_isMuted = muted;
        emit isMutedChanged();
    }
    if (m_canMute != canMute) {
        m_canMute = canMute;
        emit canMuteChanged();
    }
}

void MicrophoneModel::toggleMute()
{
    m_audio.defaultSource([self = QPointer(this)](std::optional<AudioDevice> device) {
        if (self && device)
            self->toggle(*device);
    });
}

void MicrophoneModel::toggle(const AudioDevice& device)
{
    // The state the user saw, not the device's present one: the click answers what the tile showed.
    if (device.canSetMute) {
        m_audio.setSourceMute(device.name, !m_isMuted);
    } else if (device.canSetVolume) {
        double target = 0;
        if (m_isMuted) {
            target = restoreVolume(m_defaults);
        } else {
            // Saved before the volume drops to 0, so muting at 0.6 lets the next toggle put 0.6
            // back.
            m_defaults.setDouble(microphoneModelRestoreKey, std::clamp(device.volume, 0.0, 1.0));
        }
        m_audio.setSourceVolume(device.name, target);
    }
    refresh();
}

} // namespace quorvelle
