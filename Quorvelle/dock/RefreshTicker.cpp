#include "RefreshTicker.h"

#include "platform/Clock.h"
#include "platform/linux/MainLoopScheduler.h"

#include <PellandrineCore/dock/LiveSchedule.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace quorvelle {

namespace {

class RefreshTickerWallClock final : public Clock {
public:
    [[nodiscard]] QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};

} // namespace

struct RefreshTicker::Timer {
    // Ordered by key, so followers are called in the order they came.
    std::map<quint64, Listener> listeners;
    // The pending tick's context: deleting it drops the tick, which stops the timer.
    std::unique_ptr<QObject> pending;
};

RefreshTicker::RefreshTicker(const Clock& clock, Scheduler& scheduler)
    : m_clock(clock)
    , m_scheduler(scheduler)
{
}

RefreshTicker::~RefreshTicker() = default;

RefreshTicker& RefreshTicker::shared()
{
    static RefreshTickerWallClock clock;
    // Its steps are precise: a coarse timer may fire before the whole multiple it was set for.
    static MainLoopScheduler timers;
    static RefreshTicker ticker(clock, timers);
    return ticker;
}

quint64 RefreshTicker::follow(qint64 intervalMs, Listener listener)
{
    const quint64 key = m_nextKey++;
    if (intervalMs <= 0)
        return key;
    std::shared_ptr<Timer>& timer = m_timers[intervalMs];
    if (!timer)
        timer = std::make_shared<Timer>();
    timer->listeners.emplace(key, std::move(listener));
    m_intervalOf.insert(key, intervalMs);
    if (!timer->pending)
        schedule(intervalMs, *timer, {});
    return key;
}

void RefreshTicker::unfollow(quint64 key)
{
    const auto interval = m_intervalOf.constFind(key);
    if (interval == m_intervalOf.constEnd())
        return;
    const qint64 intervalMs = *interval;
    m_intervalOf.erase(interval);
    const auto timer = m_timers.find(intervalMs);
    if (timer == m_timers.end())
        return;
    (*timer)->listeners.erase(key);
    if ((*timer)->listeners.empty())
        m_timers.erase(timer);
}

void RefreshTicker::schedule(qint64 intervalMs, Timer& timer, const QDateTime& notBefore)
{
    const QDateTime now = m_clock.now();
    // A tick that came a little early goes on from its own moment, not from now, so the same
    // multiple is not drawn twice.
    const QDateTime from = notBefore.isValid() && notBefore > now ? notBefore : now;
    const pellandrine::LiveSchedule aligned(double(intervalMs) / 1000, false);
    // The first whole multiple after now (entry 1 equals now when now lies on one).
    std::optional<QDateTime> due = aligned.entry(from, 1);
    if (due && *due <= from)
        due = aligned.entry(from, 2);
    if (!due)
        return;
    timer.pending = std::make_unique<QObject>();
    const QDateTime at = *due;
    m_scheduler.after(std::chrono::milliseconds(std::max<qint64>(0, now.msecsTo(at))), timer.pending.get(),
                      [this, intervalMs, at] { tick(intervalMs, at); });
}

void RefreshTicker::tick(qint64 intervalMs, const QDateTime& due)
{
    // Held while the listeners run: one of them may leave, and take the timer with it.
    const std::shared_ptr<Timer> timer = m_timers.value(intervalMs);
    if (!timer)
        return;
    // This tick's context is deleted later: it is the one running now.
    if (timer->pending)
        timer->pending.release()->deleteLater();
    std::vector<quint64> keys;
    keys.reserve(timer->listeners.size());
    for (const auto& [key, listener] : timer->listeners)
        keys.push_back(key);
    for (const quint64 key : keys) {
        const auto listener = timer->listeners.find(key);
        // A listener may have made another one leave.
        if (listener != timer->listeners.end()) {
            const Listener call = listener->second;
            call();
        }
    }
    if (m_timers.value(intervalMs) == timer && !timer->listeners.empty() && !timer->pending)
        schedule(intervalMs, *timer, due);
}

} // namespace quorvelle
