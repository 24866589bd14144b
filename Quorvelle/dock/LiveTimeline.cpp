#include "LiveTimeline.h"

#include "platform/Clock.h"
#include "platform/linux/MainLoopScheduler.h"

#include <PellandrineCore/dock/LiveSchedule.h>

#include <QtQml/qqml.h>
#include <QtQuick/QQuickItem>

namespace quorvelle {

namespace {

class WallClock final : public Clock {
public:
    [[nodiscard]] QDateTime now() const override { return QDateTime::currentDateTime(); }
};

WallClock g_wallClock;
// Its steps are precise: a clock tile must not tick tens of milliseconds early.
MainLoopScheduler g_timerScheduler;

} // namespace

LiveTimeline::LiveTimeline(QObject* parent)
    : LiveTimeline(g_wallClock, g_timerScheduler, parent)
{
}

LiveTimeline::LiveTimeline(const Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_clock(&clock)
    , m_scheduler(&scheduler)
{
}

LiveTimeline::~LiveTimeline() = default;

void LiveTimeline::setInterval(double seconds)
{
    if (m_interval == seconds)
        return;
    m_interval = seconds;
    emit intervalChanged();
    if (m_completed)
        restart();
}

void LiveTimeline::componentComplete()
{
    m_completed = true;
    m_liveness.follow(this, [this] { emit isActiveChanged(); }, [this] { restart(); });
}

void LiveTimeline::restart()
{
    ++m_generation;
    m_start = m_clock->now();
    m_index = 0;
    tick(m_start);
    if (m_liveness.isActive())
        scheduleNext();
}

void LiveTimeline::scheduleNext()
{
    const pellandrine::LiveSchedule schedule(m_interval, !m_liveness.isActive());
    const QDateTime now = m_clock->now();
    qint64 index = m_index + 1;
    auto next = schedule.entry(m_start, index);
    // An entry equal to the one drawn (a start on a whole multiple) is not drawn twice.
    while (next && *next <= m_date)
        next = schedule.entry(m_start, ++index);
    // After a stall (a suspended machine) only the latest entry that has passed is drawn.
    while (next && *next <= now) {
        const auto after = schedule.entry(m_start, index + 1);
        if (!after || *after > now)
            break;
        next = after;
        ++index;
    }
    if (!next)
        return;
    m_index = index;
    const int generation = m_generation;
    const QDateTime due = *next;
    const auto delay = std::chrono::milliseconds(std::max<qint64>(0, now.msecsTo(due)));
    m_scheduler->after(delay, this, [this, generation, due] {
        if (generation != m_generation)
            return;
        // Late enough that a later moment has passed too: that one is drawn instead.
        const auto following = pellandrine::LiveSchedule(m_interval, false).entry(m_start, m_index + 1);
        if (!following || *following > m_clock->now())
            tick(due);
        scheduleNext();
    });
}

void LiveTimeline::tick(const QDateTime& date)
{
    m_date = date;
    emit dateChanged();
}

} // namespace quorvelle
