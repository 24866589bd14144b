/*
 * Simulates delayed work on a time that stands still until advance() is called. Steps from after()
 * and the waits of timers share one list, from which advance() takes the earliest due entry, moves
 * the time to it and runs it, until nothing is due by the target. Tasks may schedule, start or
 * stop others while they run, because the list is searched afresh every round.
 */
#include "FakeScheduler.h"

#include <algorithm>
#include <utility>

namespace testing_support {

class FakeScheduler::FakeTimer final : public quorvelle::Scheduler::Timer {
public:
    FakeTimer(FakeScheduler& scheduler, Mode mode, std::function<void()> task)
        : m_scheduler(scheduler)
        , m_mode(mode)
        , m_task(std::move(task))
    {
    }
    // The queued wait captures `this`, so it must leave the list with the timer.
    ~FakeTimer() override { disarm(); }

    void start(std::chrono::milliseconds interval) override
    {
        // Starting again replaces the wait, so a timer has at most one entry in the list.
        disarm();
        m_interval = std::max(interval, std::chrono::milliseconds(0));
        // Armed again at every run, a repeating timer without a wait would never let advance() end.
        Q_ASSERT(m_mode == Mode::once || m_interval.count() > 0);
        m_active = true;
        arm();
    }
    void stop() override
    {
        disarm();
        m_active = false;
    }
    [[nodiscard]] bool isActive() const override { return m_active; }

private:
    void arm()
    {
        m_scheduler.m_tasks.push_back(
            { m_scheduler.m_now + m_interval, m_scheduler.m_sequence++, {}, false, [this] { run(); }, this });
    }
    void disarm()
    {
        std::erase_if(m_scheduler.m_tasks, [this](const Task& task) { return task.timer == this; });
    }
    void run()
    {
        // Before the task, which may stop or start the timer again.
        if (m_mode == Mode::repeating)
            arm();
        else
            m_active = false;
        m_task();
    }

    FakeScheduler& m_scheduler;
    const Mode m_mode;
    std::function<void()> m_task;
    std::chrono::milliseconds m_interval { 0 };
    bool m_active = false;
};

FakeScheduler::FakeScheduler(FakeClock* clock)
    : m_clock(clock)
{
}

void FakeScheduler::after(std::chrono::milliseconds delay, QObject* context, std::function<void()> task)
{
    // A QPointer is null both for no context and for a destroyed one; the flag tells them apart,
    // so that only the latter drops the task.
    m_tasks.push_back({ m_now + delay, m_sequence++, context, context != nullptr, std::move(task) });
}

std::unique_ptr<quorvelle::Scheduler::Timer> FakeScheduler::timer(Timer::Mode mode, std::function<void()> task)
{
    return std::make_unique<FakeTimer>(*this, mode, std::move(task));
}

void FakeScheduler::advance(std::chrono::milliseconds by)
{
    const std::chrono::milliseconds target = m_now + by;
    for (;;) {
        const auto next = std::min_element(m_tasks.begin(), m_tasks.end(),
            [](const Task& a, const Task& b) { return a.due != b.due ? a.due < b.due : a.sequence < b.sequence; });
        if (next == m_tasks.end() || next->due > target)
            break;
        // Taken out before it runs, since the task may change the list and invalidate `next`.
        Task task = std::move(*next);
        m_tasks.erase(next);
        moveTo(task.due);
        if (!task.hasContext || task.context)
            task.run();
    }
    moveTo(target);
}

void FakeScheduler::moveTo(std::chrono::milliseconds time)
{
    // Moved by the difference, so the clock keeps whatever date the test gave it; `m_now` must
    // still hold the old time here.
    if (m_clock)
        m_clock->current = m_clock->current.addMSecs((time - m_now).count());
    m_now = time;
}

} // namespace testing_support
