#include "FakeAudioDevices.h"

namespace testing_support {

void FakeAudioDevices::defaultSource(DeviceAnswer done)
{
    ++questions;
    m_waiting.append(std::move(done));
}

void FakeAudioDevices::setSourceMute(const QString& name, bool muted)
{
    writes.append({name, QStringLiteral("mute"), muted ? 1.0 : 0.0});
    if (source && source->name == name)
        source->isMuted = muted;
}

void FakeAudioDevices::setSourceVolume(const QString& name, double volume)
{
    writes.append({name, QStringLiteral("volume"), volume});
    if (source && source->name == name)
        source->volume = volume;
}

int FakeAudioDevices::answer()
{
    int count = 0;
    // An answer may ask again; that question waits for the next call.
    const QList<DeviceAnswer> waiting = std::exchange(m_waiting, {});
    for (const DeviceAnswer& done : waiting) {
        done(source);
        ++count;
    }
    return count;
}

} // namespace testing_support
