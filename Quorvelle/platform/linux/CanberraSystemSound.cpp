#include "CanberraSystemSound.h"

#include <PellandrineCore/utilities/SystemLibrary.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <canberra.h>

namespace quorvelle {

namespace {

// A round that ends sooner than this did not really play (an empty file, a server that drops it);
// repeating it would spin.
constexpr qint64 kCanberraShortestRoundMs = 100;

#define QUORVELLE_CANBERRA_CALLS(call)                                                                                 \
    call(ca_context_create) call(ca_context_destroy) call(ca_context_change_props) call(ca_context_play)               \
        call(ca_context_play_full) call(ca_context_cancel) call(ca_proplist_create) call(ca_proplist_sets)             \
            call(ca_proplist_destroy)
PELLANDRINE_SYSTEM_LIBRARY(LibCanberra, QUORVELLE_LIBCANBERRA_SONAME, "Event sounds", QUORVELLE_CANBERRA_CALLS)

} // namespace

CanberraSystemSound::~CanberraSystemSound()
{
    if (m_context)
        LibCanberra::opened().ca_context_destroy(m_context);
}

bool CanberraSystemSound::ensureContext()
{
    if (m_failed)
        return false;
    if (m_context)
        return true;
    if (LibCanberra::get() == nullptr || LibCanberra::opened().ca_context_create(&m_context) != CA_SUCCESS) {
        // No backend at all: stays silent for the rest of the session.
        m_context = nullptr;
        m_failed = true;
        return false;
    }
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    LibCanberra::opened().ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, name.constData(), nullptr);
    return true;
}

void CanberraSystemSound::play(const QString& eventID)
{
    if (!ensureContext())
        return;
    const QByteArray event = eventID.toUtf8();
    // Asynchronous: returns once the sound is queued; a missing sound or server plays nothing.
    LibCanberra::opened().ca_context_play(m_context, 0, CA_PROP_EVENT_ID, event.constData(), nullptr);
}

quint32 CanberraSystemSound::startLoop(const QString& eventID)
{
    const quint32 loop = ++m_lastLoop;
    if (eventID.isEmpty() || !ensureContext())
        return loop;
    m_loops.insert(loop, Loop{eventID.toUtf8(), {}});
    playRound(loop);
    return loop;
}

void CanberraSystemSound::stopLoop(quint32 loop)
{
    if (m_loops.remove(loop) && m_context)
        LibCanberra::opened().ca_context_cancel(m_context, loop);
}

bool CanberraSystemSound::playRound(quint32 loop)
{
    Loop& round = m_loops[loop];
    round.started.start();
    ca_proplist* properties = nullptr;
    if (LibCanberra::opened().ca_proplist_create(&properties) != CA_SUCCESS) {
        m_loops.remove(loop);
        return false;
    }
    LibCanberra::opened().ca_proplist_sets(properties, CA_PROP_EVENT_ID, round.event.constData());
    // The loop's handle is the sound's id, by which it is cancelled.
    const int result
        = LibCanberra::opened().ca_context_play_full(m_context, loop, properties, &CanberraSystemSound::finished, this);
    LibCanberra::opened().ca_proplist_destroy(properties);
    if (result != CA_SUCCESS) {
        m_loops.remove(loop);
        return false;
    }
    return true;
}

void CanberraSystemSound::finished(ca_context*, std::uint32_t id, int error, void* userdata)
{
    // libcanberra's own thread: the loops are the main thread's.
    auto* self = static_cast<CanberraSystemSound*>(userdata);
    QMetaObject::invokeMethod(
        &self->m_mainThread, [self, id, error] { self->roundEnded(id, error); }, Qt::QueuedConnection);
}

void CanberraSystemSound::roundEnded(quint32 loop, int error)
{
    const auto it = m_loops.constFind(loop);
    if (it == m_loops.cend())
        return;
    if (error != CA_SUCCESS || it->started.elapsed() < kCanberraShortestRoundMs) {
        m_loops.remove(loop);
        return;
    }
    playRound(loop);
}

} // namespace quorvelle
