#include "PulseAudioDevices.h"

#include <PellandrineCore/utilities/SystemLibrary.h>

#include <QtCore/QByteArray>
#include <QtCore/QMetaObject>
#include <QtCore/QTimer>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace quorvelle {

struct PulseAudioDevicesQuestion;

namespace {

#define QUORVELLE_LIBPULSE_CALLS(call)                                                                                 \
    call(pa_threaded_mainloop_new) call(pa_threaded_mainloop_start) call(pa_threaded_mainloop_stop)                    \
        call(pa_threaded_mainloop_free) call(pa_threaded_mainloop_lock) call(pa_threaded_mainloop_unlock)              \
            call(pa_threaded_mainloop_get_api) call(pa_context_new) call(pa_context_connect)                           \
                call(pa_context_disconnect) call(pa_context_unref) call(pa_context_get_state)                          \
                    call(pa_context_set_state_callback) call(pa_context_get_server_info)                               \
                        call(pa_context_get_source_info_by_name) call(pa_context_get_sink_info_by_name)                \
                            call(pa_context_set_source_mute_by_name) call(pa_context_set_sink_mute_by_name)            \
                                call(pa_context_set_source_volume_by_name) call(pa_context_set_sink_volume_by_name)    \
                                    call(pa_operation_unref) call(pa_cvolume_avg) call(pa_cvolume_valid)
PELLANDRINE_SYSTEM_LIBRARY(LibPulse, QUORVELLE_LIBPULSE_SONAME, "The sound server", QUORVELLE_LIBPULSE_CALLS)

} // namespace

// Everything libpulse touches is used under the threaded main loop's lock: on the main thread
// around each request, on the loop's thread in every callback.
struct PulseAudioDevices::Loop {
    // Made at the first question; null when libpulse or its thread could not be started.
    pa_threaded_mainloop* mainloop = nullptr;
    bool startTried = false;
    pa_context* context = nullptr;
    QByteArray server;
    std::chrono::steady_clock::time_point lastAttempt{};
    bool attempted = false;
    int connections = 0;
    PulseAudioDevices* owner = nullptr;
    // Requests that wait for the connection; given the context when it is ready, null when it fails.
    std::vector<std::function<void(pa_context*)>> pending;
    // Questions in flight; one whose connection died is never called back and is freed here.
    std::set<PulseAudioDevicesQuestion*> questions;
    // Volume writes between their read and their write; a question asked meanwhile waits for them,
    // so its answer shows the write.
    int scaling = 0;
    std::vector<std::function<void(pa_context*)>> afterScaling;
};

struct PulseAudioDevicesQuestion {
    PulseAudioDevices::Loop* loop = nullptr;
    // 0 for a write, which reports nothing.
    quint64 id = 0;
    // For a volume write: the average to reach.
    double volume = 0;
    std::optional<AudioDevice> device;
};

namespace {

constexpr auto pulseAudioDevicesRetry = std::chrono::seconds(3);
// A description longer than this comes from a broken server; it is cut.
constexpr qsizetype pulseAudioDevicesNameLimit = 200;

PulseAudioDevicesQuestion* pulseAudioDevicesAsk(PulseAudioDevices::Loop* loop, quint64 id, double volume = 0)
{
    auto* question = new PulseAudioDevicesQuestion{loop, id, volume, std::nullopt};
    loop->questions.insert(question);
    return question;
}

// On the loop's thread: hands the answer to the main thread and frees the question.
void pulseAudioDevicesFinish(PulseAudioDevicesQuestion* question)
{
    PulseAudioDevices::Loop* loop = question->loop;
    const quint64 id = question->id;
    std::optional<AudioDevice> device = std::move(question->device);
    loop->questions.erase(question);
    delete question;
    if (id == 0)
        return;
    // The owner stops this thread before it goes, and Qt drops what was posted to an object
    // destroyed meanwhile.
    PulseAudioDevices* owner = loop->owner;
    QMetaObject::invokeMethod(owner, [owner, id, device] { owner->deliver(id, device); }, Qt::QueuedConnection);
}

// The device of a source or sink answer: the average of its channels as its volume.
template <typename Info>
AudioDevice pulseAudioDevicesDevice(const Info& info)
{
    AudioDevice device;
    device.name = QString::fromUtf8(info.name ? info.name : "");
    device.description = QString::fromUtf8(info.description ? info.description : "").left(pulseAudioDevicesNameLimit);
    device.isMuted = info.mute != 0;
    // A server may amplify beyond 100 %: that reads as full.
    device.canSetVolume = LibPulse::opened().pa_cvolume_valid(&info.volume) != 0;
    if (device.canSetVolume) {
        const double average = double(LibPulse::opened().pa_cvolume_avg(&info.volume)) / double(PA_VOLUME_NORM);
        device.volume = std::isfinite(average) ? std::clamp(average, 0.0, 1.0) : 0.0;
    }
    // The server mutes every device, in hardware or in software.
    device.canSetMute = true;
    return device;
}

void pulseAudioDevicesSourceInfo(pa_context*, const pa_source_info* info, int eol, void* data)
{
    auto* question = static_cast<PulseAudioDevicesQuestion*>(data);
    if (eol != 0) {
        pulseAudioDevicesFinish(question);
        return;
    }
    if (!info || question->device)
        return;
    // The monitor of an output records what the machine plays: it is no microphone.
    if (info->monitor_of_sink != PA_INVALID_INDEX)
        return;
    question->device = pulseAudioDevicesDevice(*info);
}

void pulseAudioDevicesSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* data)
{
    auto* question = static_cast<PulseAudioDevicesQuestion*>(data);
    if (eol != 0) {
        pulseAudioDevicesFinish(question);
        return;
    }
    if (info && !question->device)
        question->device = pulseAudioDevicesDevice(*info);
}

void pulseAudioDevicesServerInfo(pa_context* context, const pa_server_info* info, void* data)
{
    auto* question = static_cast<PulseAudioDevicesQuestion*>(data);
    if (!info || !info->default_source_name || !*info->default_source_name) {
        pulseAudioDevicesFinish(question);
        return;
    }
    pa_operation* op = LibPulse::opened().pa_context_get_source_info_by_name(
        context, info->default_source_name, pulseAudioDevicesSourceInfo, question);
    if (!op) {
        pulseAudioDevicesFinish(question);
        return;
    }
    LibPulse::opened().pa_operation_unref(op);
}

// Every channel scaled by the same factor keeps the balance; a silent device has none to keep.
pa_cvolume pulseAudioDevicesScaled(pa_cvolume volume, double to)
{
    const pa_volume_t target = pa_volume_t(std::lround(std::clamp(to, 0.0, 1.0) * PA_VOLUME_NORM));
    const pa_volume_t average = LibPulse::opened().pa_cvolume_avg(&volume);
    for (unsigned channel = 0; channel < volume.channels; ++channel) {
        if (average == PA_VOLUME_MUTED)
            volume.values[channel] = target;
        else
            volume.values[channel] = pa_volume_t(std::clamp<double>(
                std::round(double(volume.values[channel]) * double(target) / double(average)), 0, PA_VOLUME_MAX));
    }
    return volume;
}

// On the loop's thread: a volume write is sent; the questions that waited for it go now.
void pulseAudioDevicesWriteSent(PulseAudioDevices::Loop* loop, pa_context* context)
{
    if (loop->scaling > 0)
        --loop->scaling;
    if (loop->scaling > 0)
        return;
    std::vector<std::function<void(pa_context*)>> waiting = std::move(loop->afterScaling);
    loop->afterScaling.clear();
    for (auto& request : waiting)
        request(context);
}

template <typename Info>
void pulseAudioDevicesScale(pa_context* context, const Info* info, int eol, void* data,
                            pa_operation* (*write)(pa_context*, const char*, const pa_cvolume*, pa_context_success_cb_t, void*))
{
    auto* question = static_cast<PulseAudioDevicesQuestion*>(data);
    if (eol != 0) {
        PulseAudioDevices::Loop* loop = question->loop;
        pulseAudioDevicesFinish(question);
        pulseAudioDevicesWriteSent(loop, context);
        return;
    }
    if (!info || !LibPulse::opened().pa_cvolume_valid(&info->volume))
        return;
    const pa_cvolume volume = pulseAudioDevicesScaled(info->volume, question->volume);
    if (pa_operation* op = write(context, info->name, &volume, nullptr, nullptr))
        LibPulse::opened().pa_operation_unref(op);
}

void pulseAudioDevicesScaleSource(pa_context* context, const pa_source_info* info, int eol, void* data)
{
    pulseAudioDevicesScale(context, info, eol, data, LibPulse::opened().pa_context_set_source_volume_by_name);
}

void pulseAudioDevicesScaleSink(pa_context* context, const pa_sink_info* info, int eol, void* data)
{
    pulseAudioDevicesScale(context, info, eol, data, LibPulse::opened().pa_context_set_sink_volume_by_name);
}

void pulseAudioDevicesState(pa_context* context, void* data)
{
    auto* loop = static_cast<PulseAudioDevices::Loop*>(data);
    const pa_context_state_t state = LibPulse::opened().pa_context_get_state(context);
    if (state == PA_CONTEXT_READY || state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) {
        std::vector<std::function<void(pa_context*)>> pending = std::move(loop->pending);
        loop->pending.clear();
        for (auto& request : pending)
            request(state == PA_CONTEXT_READY ? context : nullptr);
    }
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) {
        // The writes in flight died with the connection: no answer waits for them any longer.
        loop->scaling = 0;
        std::vector<std::function<void(pa_context*)>> waiting = std::move(loop->afterScaling);
        loop->afterScaling.clear();
        for (auto& request : waiting)
            request(nullptr);
    }
}

} // namespace

PulseAudioDevices::PulseAudioDevices(QString server, std::chrono::milliseconds limit, QObject* parent)
    : QObject(parent)
    , m_loop(std::make_unique<Loop>())
    , m_limit(limit)
{
    m_loop->server = server.toUtf8();
    m_loop->owner = this;
}

PulseAudioDevices::~PulseAudioDevices()
{
    if (!m_loop->mainloop)
        return;
    LibPulse::opened().pa_threaded_mainloop_lock(m_loop->mainloop);
    if (m_loop->context) {
        LibPulse::opened().pa_context_set_state_callback(m_loop->context, nullptr, nullptr);
        LibPulse::opened().pa_context_disconnect(m_loop->context);
        LibPulse::opened().pa_context_unref(m_loop->context);
        m_loop->context = nullptr;
    }
    LibPulse::opened().pa_threaded_mainloop_unlock(m_loop->mainloop);
    LibPulse::opened().pa_threaded_mainloop_stop(m_loop->mainloop);
    LibPulse::opened().pa_threaded_mainloop_free(m_loop->mainloop);
    for (PulseAudioDevicesQuestion* question : m_loop->questions)
        delete question;
}

int PulseAudioDevices::connectionsMade() const
{
    return m_loop->connections;
}

void PulseAudioDevices::withContext(std::function<void(pa_context*)> request)
{
    Loop& loop = *m_loop;
    // libpulse and the loop's thread start with the first question, so a session that asks none
    // loads neither.
    if (!loop.startTried) {
        loop.startTried = true;
        if (LibPulse::get() != nullptr) {
            loop.mainloop = LibPulse::opened().pa_threaded_mainloop_new();
            if (loop.mainloop && LibPulse::opened().pa_threaded_mainloop_start(loop.mainloop) < 0) {
                LibPulse::opened().pa_threaded_mainloop_free(loop.mainloop);
                loop.mainloop = nullptr;
            }
        }
    }
    if (!loop.mainloop) {
        request(nullptr);
        return;
    }
    LibPulse::opened().pa_threaded_mainloop_lock(loop.mainloop);
    if (loop.context) {
        const pa_context_state_t state = LibPulse::opened().pa_context_get_state(loop.context);
        if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) {
            LibPulse::opened().pa_context_set_state_callback(loop.context, nullptr, nullptr);
            LibPulse::opened().pa_context_unref(loop.context);
            loop.context = nullptr;
        }
    }
    const auto now = std::chrono::steady_clock::now();
    if (!loop.context && (!loop.attempted || now - loop.lastAttempt >= pulseAudioDevicesRetry)) {
        // A server that went away is asked for again only every few seconds, so a dead one costs
        // the tile nothing but an empty answer.
        loop.attempted = true;
        loop.lastAttempt = now;
        ++loop.connections;
        pa_context* context = LibPulse::opened().pa_context_new(
            LibPulse::opened().pa_threaded_mainloop_get_api(loop.mainloop), "Quorvelle");
        if (context) {
            LibPulse::opened().pa_context_set_state_callback(context, pulseAudioDevicesState, &loop);
            if (LibPulse::opened().pa_context_connect(
                    context, loop.server.isEmpty() ? nullptr : loop.server.constData(), PA_CONTEXT_NOAUTOSPAWN, nullptr)
                < 0) {
                LibPulse::opened().pa_context_set_state_callback(context, nullptr, nullptr);
                LibPulse::opened().pa_context_unref(context);
                context = nullptr;
            }
        }
        loop.context = context;
    }
    if (!loop.context) {
        LibPulse::opened().pa_threaded_mainloop_unlock(loop.mainloop);
        request(nullptr);
        return;
    }
    if (LibPulse::opened().pa_context_get_state(loop.context) == PA_CONTEXT_READY)
        request(loop.context);
    else
        loop.pending.push_back(std::move(request));
    LibPulse::opened().pa_threaded_mainloop_unlock(loop.mainloop);
}

void PulseAudioDevices::ask(std::function<pa_operation*(pa_context*, PulseAudioDevicesQuestion*)> request, DeviceAnswer done)
{
    const quint64 id = m_nextID++;
    m_waiting.insert(id, std::move(done));
    QTimer::singleShot(m_limit, this, [this, id] { deliver(id, std::nullopt); });
    Loop* loop = m_loop.get();
    std::function<void(pa_context*)> send = [this, loop, id, request = std::move(request)](pa_context* context) {
        if (!context) {
            // Also reached on the loop's thread when the connection fails.
            QMetaObject::invokeMethod(this, [this, id] { deliver(id, std::nullopt); }, Qt::QueuedConnection);
            return;
        }
        PulseAudioDevicesQuestion* question = pulseAudioDevicesAsk(loop, id);
        pa_operation* op = request(context, question);
        if (!op) {
            pulseAudioDevicesFinish(question);
            return;
        }
        LibPulse::opened().pa_operation_unref(op);
    };
    withContext([loop, send = std::move(send)](pa_context* context) {
        // After a volume write still on its way: asked once it is sent, so the answer shows it.
        if (context && loop->scaling > 0)
            loop->afterScaling.push_back(send);
        else
            send(context);
    });
}

void PulseAudioDevices::scale(pa_operation* (*read)(pa_context*, const char*, PulseAudioDevicesQuestion*),
                              const QString& name, double volume)
{
    const QByteArray device = name.toUtf8();
    Loop* loop = m_loop.get();
    withContext([device, volume, loop, read](pa_context* context) {
        if (!context)
            return;
        PulseAudioDevicesQuestion* question = pulseAudioDevicesAsk(loop, 0, volume);
        pa_operation* op = read(context, device.constData(), question);
        if (!op) {
            pulseAudioDevicesFinish(question);
            return;
        }
        ++loop->scaling;
        LibPulse::opened().pa_operation_unref(op);
    });
}

void PulseAudioDevices::defaultSource(DeviceAnswer done)
{
    ask(
        [](pa_context* context, PulseAudioDevicesQuestion* question) {
            return LibPulse::opened().pa_context_get_server_info(context, pulseAudioDevicesServerInfo, question);
        },
        std::move(done));
}

void PulseAudioDevices::setSourceMute(const QString& name, bool muted)
{
    const QByteArray source = name.toUtf8();
    withContext([source, muted](pa_context* context) {
        if (!context)
            return;
        if (pa_operation* op = LibPulse::opened().pa_context_set_source_mute_by_name(
                context, source.constData(), muted ? 1 : 0, nullptr, nullptr))
            LibPulse::opened().pa_operation_unref(op);
    });
}

void PulseAudioDevices::setSourceVolume(const QString& name, double volume)
{
    scale(
        [](pa_context* context, const char* device, PulseAudioDevicesQuestion* question) {
            return LibPulse::opened().pa_context_get_source_info_by_name(
                context, device, pulseAudioDevicesScaleSource, question);
        },
        name, volume);
}

void PulseAudioDevices::defaultSink(DeviceAnswer done)
{
    // The server resolves the default's name itself: one request, one answer.
    ask(
        [](pa_context* context, PulseAudioDevicesQuestion* question) {
            return LibPulse::opened().pa_context_get_sink_info_by_name(
                context, "@DEFAULT_SINK@", pulseAudioDevicesSinkInfo, question);
        },
        std::move(done));
}

void PulseAudioDevices::setSinkMute(const QString& name, bool muted)
{
    const QByteArray sink = name.toUtf8();
    withContext([sink, muted](pa_context* context) {
        if (!context)
            return;
        if (pa_operation* op = LibPulse::opened().pa_context_set_sink_mute_by_name(
                context, sink.constData(), muted ? 1 : 0, nullptr, nullptr))
            LibPulse::opened().pa_operation_unref(op);
    });
}

void PulseAudioDevices::setSinkVolume(const QString& name, double volume)
{
    scale(
        [](pa_context* context, const char* device, PulseAudioDevicesQuestion* question) {
            return LibPulse::opened().pa_context_get_sink_info_by_name(
                context, device, pulseAudioDevicesScaleSink, question);
        },
        name, volume);
}

void PulseAudioDevices::deliver(quint64 id, std::optional<AudioDevice> device)
{
    const auto found = m_waiting.find(id);
    if (found == m_waiting.end())
        return;
    const DeviceAnswer done = std::move(*found);
    m_waiting.erase(found);
    done(std::move(device));
}

} // namespace quorvelle
