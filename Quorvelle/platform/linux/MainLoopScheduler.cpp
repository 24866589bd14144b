#include "MainLoopScheduler.h"

#include <QtCore/QTimer>

namespace quorvelle {

namespace {

// Of Qt's default, coarse kind.
class MainLoopTimer final : public Scheduler::Timer {
public:
    MainLoopTimer(Mode mode, std::function<void()> task)
    {
        m_timer.setSingleShot(mode == Mode::once);
        // The timer is the connection's context: nothing runs once it is gone.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(task));
    }

    void start(std::chrono::milliseconds interval) override { m_timer.start(interval); }
    void stop() override { m_timer.stop(); }
    [[nodiscard]] bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

void MainLoopScheduler::after(std::chrono::milliseconds delay, QObject* context, std::function<void()> task)
{
    // Precise: animation steps must not drift by milliseconds, and a tick set for a whole multiple
    // (a clock tile's next second) must not come before it, as a coarse timer's may.
    QTimer::singleShot(delay, Qt::PreciseTimer, context, std::move(task));
}

std::unique_ptr<Scheduler::Timer> MainLoopScheduler::timer(Timer::Mode mode, std::function<void()> task)
{
    return std::make_unique<MainLoopTimer>(mode, std::move(task));
}

} // namespace quorvelle
