#pragma once

#include "FakeClock.h"

#include "platform/Scheduler.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace testing_support {

// Delayed steps and timers that run only when the test moves time on, in the order of their due
// times (and of scheduling among equal ones); a repeating timer is armed again as it runs. A
// FakeClock given to it moves along. It must outlive every timer it made.
class FakeScheduler final : public quorvelle::Scheduler {
public:
    explicit FakeScheduler(FakeClock* clock = nullptr);

    void after(std::chrono::milliseconds delay, QObject* context, std::function<void()> task) override;
    [[nodiscard]] std::unique_ptr<Timer> timer(Timer::Mode mode, std::function<void()> task) override;

    // Moves time on by `by`, running every task that falls due, including the ones those schedule.
    void advance(std::chrono::milliseconds by);
    // Runs what is due now (the "next turn of the loop" steps).
    void runPending() { advance(std::chrono::milliseconds(0)); }

    [[nodiscard]] std::chrono::milliseconds now() const { return m_now; }
    // Steps and running timers' next waits.
    [[nodiscard]] std::size_t pendingCount() const { return m_tasks.size(); }

private:
    class FakeTimer;

    struct Task {
        std::chrono::milliseconds due;
        quint64 sequence;
        QPointer<QObject> context;
        bool hasContext;
        std::function<void()> run;
        // The timer whose wait this is; null for a step.
        const FakeTimer* timer = nullptr;
    };

    void moveTo(std::chrono::milliseconds time);

    FakeClock* m_clock;
    std::chrono::milliseconds m_now { 0 };
    quint64 m_sequence = 0;
    std::vector<Task> m_tasks;
};

} // namespace testing_support
