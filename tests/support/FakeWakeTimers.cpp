#include "FakeWakeTimers.h"

#include <QtCore/QObject>

#include <algorithm>
#include <utility>

namespace testing_support {

namespace {

class FakeWakeTimer final : public quorvelle::WakeTimer {
public:
    FakeWakeTimer(FakeScheduler& scheduler, int& starts)
        : m_scheduler(scheduler)
        , m_starts(starts)
    {
    }

    void start(std::chrono::milliseconds delay, std::function<void()> task) override
    {
        ++m_starts;
        m_task = std::move(task);
        m_pending = true;
        const int generation = ++m_generation;
        // The context drops the step when the timer goes first.
        m_scheduler.after(std::max(delay, std::chrono::milliseconds(0)), &m_context, [this, generation] {
            if (generation != m_generation || !m_pending)
                return;
            m_pending = false;
            const std::function<void()> task = std::move(m_task);
            m_task = nullptr;
            task();
        });
    }

    void cancel() override
    {
        ++m_generation;
        m_pending = false;
        m_task = nullptr;
    }

    [[nodiscard]] bool isPending() const override { return m_pending; }

private:
    FakeScheduler& m_scheduler;
    int& m_starts;
    QObject m_context;
    std::function<void()> m_task;
    int m_generation = 0;
    bool m_pending = false;
};

} // namespace

std::unique_ptr<quorvelle::WakeTimer> FakeWakeTimers::create()
{
    return std::make_unique<FakeWakeTimer>(m_scheduler, starts);
}

} // namespace testing_support
