#include "FakeWakeTimers.h"

#include <algorithm>
#include <utility>

namespace testing_support {

namespace {

class FakeWakeTimer final : public quorvelle::WakeTimer {
public:
    FakeWakeTimer(FakeScheduler& scheduler, int& starts)
        : m_timer(scheduler.timer(quorvelle::Scheduler::Timer::Mode::once,
                                  [this] {
                                      const std::function<void()> task = std::move(m_task);
                                      m_task = nullptr;
                                      task();
                                  }))
        , m_starts(starts)
    {
    }

    void start(std::chrono::milliseconds delay, std::function<void()> task) override
    {
        ++m_starts;
        m_task = std::move(task);
        m_timer->start(std::max(delay, std::chrono::milliseconds(0)));
    }

    void cancel() override
    {
        m_timer->stop();
        m_task = nullptr;
    }

    [[nodiscard]] bool isPending() const override { return m_timer->isActive(); }

private:
    std::unique_ptr<quorvelle::Scheduler::Timer> m_timer;
    int& m_starts;
    std::function<void()> m_task;
};

} // namespace

std::unique_ptr<quorvelle::WakeTimer> FakeWakeTimers::create()
{
    return std::make_unique<FakeWakeTimer>(m_scheduler, starts);
}

} // namespace testing_support
