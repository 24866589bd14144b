#include "FakeScheduler.h"

#include <algorithm>
#include <utility>

namespace testing_support {

FakeScheduler::FakeScheduler(FakeClock* clock)
    : m_clock(clock)
{
}

void FakeScheduler::after(std::chrono::milliseconds delay, QObject* context, std::function<void()> task)
{
    m_tasks.push_back({ m_now + delay, m_sequence++, context, context != nullptr, std::move(task) });
}

void FakeScheduler::advance(std::chrono::milliseconds by)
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

void FakeScheduler::moveTo(std::chrono::milliseconds time)
{
    if (m_clock)
        m_clock->current = m_clock->current.addMSecs((time - m_now).count());
    m_now = time;
}

} // namespace testing_support
