#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QObject>

#include <functional>
#include <memory>

namespace quorvelle {

class Clock;
class Scheduler;

// The timers behind the tiles' periodic refreshes: one per interval, whatever the number of tiles
// that follow it, ticking on whole multiples of the interval counted from 2001-01-01 UTC, so tiles
// with the same interval refresh together and a bar of them wakes once per period. A timer runs
// only while someone follows it; the last one leaving stops it.
class RefreshTicker {
public:
    using Listener = std::function<void()>;

    // On the given clock and scheduler, which must outlive it.
    RefreshTicker(const Clock& clock, Scheduler& scheduler);
    ~RefreshTicker();
    RefreshTicker(const RefreshTicker&) = delete;
    RefreshTicker& operator=(const RefreshTicker&) = delete;

    // The process's one ticker, on the system clock and the main loop.
    [[nodiscard]] static RefreshTicker& shared();

    // Calls `listener` at every tick of the interval's timer (not at once) until `unfollow` with the
    // returned key. An interval that is not a positive number of milliseconds never ticks.
    [[nodiscard]] quint64 follow(qint64 intervalMs, Listener listener);
    void unfollow(quint64 key);

    // How many timers run (one per interval that has followers).
    [[nodiscard]] int timerCount() const { return int(m_timers.size()); }

private:
    struct Timer;

    void schedule(qint64 intervalMs, Timer& timer, const QDateTime& notBefore);
    void tick(qint64 intervalMs, const QDateTime& due);

    const Clock& m_clock;
    Scheduler& m_scheduler;
    quint64 m_nextKey = 1;
    QHash<qint64, std::shared_ptr<Timer>> m_timers;
    QHash<quint64, qint64> m_intervalOf;
};

} // namespace quorvelle
