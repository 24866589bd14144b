/*
 * Mirrors the default sound output in fields a view can bind to and sends volume and mute changes
 * to the sound server. Each operation first asks for the default sink and goes on in the answer,
 * so a write goes to the sink named there. Writes leave the fields alone and refresh instead;
 * apply takes over the values read and signals what changed.
 */
#include "SoundOutput.h"

#include "platform/AudioDevices.h"

#include <QtCore/QPointer>

#include <algorithm>
#include <cmath>

namespace quorvelle {

SoundOutput::SoundOutput(AudioDevices& audio, QObject* parent)
    : QObject(parent)
    , m_audio(audio)
{
}

void SoundOutput::refresh()
{
    // However many calls arrive during one reading, they merge into a single further reading.
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    m_reading = true;
    m_audio.defaultSink([self = QPointer(this)](std::optional<AudioDevice> device) {
        if (!self)
            return;
        // Cleared before the repeat below; otherwise that refresh would only set m_readAgain again
        // and ask nothing.
        self->m_reading = false;
        if (device)
            self->apply(*device);
        if (self->m_readAgain) {
            self->m_readAgain = false;
            self->refresh();
        }
    });
}

void SoundOutput::apply(const AudioDevice& device)
{
    const QString name = audioDeviceName(device).value_or(QStringLiteral("Speakers"));
    if (m_deviceName != name) {
        m_deviceName = name;
        emit deviceNameChanged();
    }
    if (m_hasVolume != device.canSetVolume) {
        m_hasVolume = device.canSetVolume;
        emit hasVolumeChanged();
    }
    if (device.canSetVolume) {
        const auto volume = float(std::clamp(std::isfinite(device.volume) ? device.volume : 0.0, 0.0, 1.0));
        // Measured against the last value taken, so small steps add up: from 0.500, a reading of
        // 0.504 is dropped but 0.506 is taken.
        if (std::abs(volume - m_volume) > ignoredChange) {
            m_volume = volume;
            emit volumeChanged();
        }
    }
    if (m_isMuted != device.isMuted) {
        m_isMuted = device.isMuted;
        emit isMutedChanged();
    }
}

void SoundOutput::setVolume(double value)
{
    // Tested for finiteness first because std::clamp would let a NaN through.
    const double clamped = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
    // The state the user saw decides the unmute, not the one the answer brings.
    const bool unmute = m_isMuted && clamped > 0;
    m_audio.defaultSink([self = QPointer(this), clamped, unmute](std::optional<AudioDevice> device) {
        if (!self || !device)
            return;
        self->m_audio.setSinkVolume(device->name, clamped);
        if (unmute)
            self->m_audio.setSinkMute(device->name, false);
        self->refresh();
    });
}

void SoundOutput::setMuted(bool muted)
{
    m_audio.defaultSink([self = QPointer(this), muted](std::optional<AudioDevice> device) {
        if (!self || !device)
            return;
        self->m_audio.setSinkMute(device->name, muted);
        self->refresh();
    });
}

} // namespace quorvelle
