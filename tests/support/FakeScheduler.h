#pragma once

#include "FakeClock.h"

#include "platform/Scheduler.h"

#include <QtCore/QPointer>

#include <algorithm>
#include <chrono>
#include <vector>

namespace testing_support {

// Delayed steps that run only when the test moves time on, in the order of their due times (and of
// scheduling among equal ones). A FakeClock given to it moves along.
class FakeScheduler final : public quorvelle::Scheduler {
public:
    explicit FakeScheduler(FakeClock* clock = nullptr)
        : m_clock(clock)
    {
    }

    void after(std::chrono::milliseconds delay, QObject* context, std::function<void()> task) override
    {
        m_tasks.push_back({ m_now + delay, m_sequence++, context, context != nullptr, std::move(task) });
    }

    // Moves time on by `by`, running every task that falls due, including the ones those schedule.
    void advance(std::chrono::milliseconds by)
    {
        const std::chrono::milliseconds target = m_now + by;
        for (;;) {
            const auto next = std::min_element(m_tasks.begin(), m_tasks.end(),
                [](const Task& a, const Task& b) { return a.due != b.due ? a.due < b.due : a.sequence < b.sequence; });
            if (next == m_tasks.end() || next->due > target)
                break;
            Task task = std::move(*next);
            m_tasks.erase(next);
            moveTo(task.due);
            if (!task.hasContext || task.context)
                task.run();
        }
        moveTo(target);
    }
    // Runs what is due now (the "next turn of the loop" steps).
    void runPending() { advance(std::chrono::milliseconds(0)); }

    [[nodiscard]] std::chrono::milliseconds now() const { return m_now; }
    [[nodiscard]] std::size_t pendingCount() const { return m_tasks.size(); }

private:
    struct Task {
        std::chrono::milliseconds due;
        quint64 sequence;
        QPointer<QObject> context;
        bool hasContext;
        std::function<void()> run;
    };

    void moveTo(std::chrono::milliseconds time)
    {
        if (m_clock)
            m_clock->current = m_clock->current.addMSecs((time - m_now).count());
        m_now = time;
    }

    FakeClock* m_clock;
    std::chrono::milliseconds m_now { 0 };
    quint64 m_sequence = 0;
    std::vector<Task> m_tasks;
};

} // namespace testing_support
