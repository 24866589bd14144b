/*
 * Queues questions about the default source and sink in one list and replies only in answer(), in
 * the order they were asked. A write is logged first and then applied to the stored device, so a
 * reply shows it even when the question came before the write.
 */
#include "FakeAudioDevices.h"

#include <utility>

namespace testing_support {

void FakeAudioDevices::defaultSource(DeviceAnswer done)
{
    ++questions;
    m_waiting.append({false, std::move(done)});
}

void FakeAudioDevices::setSourceMute(const QString& name, bool muted)
{
    // A write that names another device, or comes while none is set, is logged but changes
    // nothing.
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

void FakeAudioDevices::defaultSink(DeviceAnswer done)
{
    ++sinkQuestions;
    m_waiting.append({true, std::move(done)});
}

void FakeAudioDevices::setSinkMute(const QString& name, bool muted)
{
    writes.append({name, QStringLiteral("mute"), muted ? 1.0 : 0.0});
    if (sink && sink->name == name)
        sink->isMuted = muted;
}

void FakeAudioDevices::setSinkVolume(const QString& name, double volume)
{
    writes.append({name, QStringLiteral("volume"), volume});
    // A sink without canSetVolume keeps its volume, although the write is still logged.
    if (sink && sink->name == name && sink->canSetVolume)
        sink->volume = volume;
}

int FakeAudioDevices::answer()
{
    int count = 0;
    // An answer may ask again; that question waits for the next call.
    const QList<Waiting> waiting = std::exchange(m_waiting, {});
    for (const Waiting& question : waiting) {
        question.done(question.forSink ? sink : source);
        ++count;
    }
    return count;
}

} // namespace testing_support
