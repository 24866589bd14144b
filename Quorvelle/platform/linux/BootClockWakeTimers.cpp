#include "BootClockWakeTimers.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <QtCore/QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace quorvelle {

namespace {

class BootClockWakeTimer final : public QObject, public WakeTimer {
public:
    // `failed` hears why no timerfd could be made.
    explicit BootClockWakeTimer(const std::function<void(const QString&)>& failed)
        : m_fd(timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC))
    {
        if (m_fd < 0) {
            failed(QString::fromLocal8Bit(std::strerror(errno)));
            m_fallback.setSingleShot(true);
            m_fallback.setTimerType(Qt::PreciseTimer);
            connect(&m_fallback, &QTimer::timeout, this, [this] { fire(); });
            return;
        }
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        m_notifier->setEnabled(false);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            // Read to clear the readiness; a spurious wake-up with nothing to read is ignored.
            if (::read(m_fd, &expirations, sizeof expirations) != sizeof expirations)
                return;
            fire();
        });
    }

    ~BootClockWakeTimer() override
    {
        if (m_fd >= 0) {
            delete m_notifier;
            ::close(m_fd);
        }
    }

    void start(std::chrono::milliseconds delay, std::function<void()> task) override
    {
        m_task = std::move(task);
        m_pending = true;
        // Zero would disarm the timerfd: the shortest wait is one nanosecond.
        const qint64 ms = std::max<qint64>(0, delay.count());
        if (m_fd < 0) {
            // The main loop's timer holds an int of milliseconds.
            m_fallback.start(int(std::min<qint64>(ms, std::numeric_limits<int>::max())));
            return;
        }
        itimerspec spec{};
        spec.it_value.tv_sec = time_t(ms / 1000);
        spec.it_value.tv_nsec = long((ms % 1000) * 1'000'000);
        if (ms == 0)
            spec.it_value.tv_nsec = 1;
        timerfd_settime(m_fd, 0, &spec, nullptr);
        m_notifier->setEnabled(true);
    }

    void cancel() override
    {
        m_pending = false;
        m_task = nullptr;
        if (m_fd < 0) {
            m_fallback.stop();
            return;
        }
        const itimerspec disarmed{};
        timerfd_settime(m_fd, 0, &disarmed, nullptr);
        m_notifier->setEnabled(false);
        // An expiry read as ready before the disarm is drained, so it wakes no one.
        std::uint64_t expirations = 0;
        [[maybe_unused]] const auto drained = ::read(m_fd, &expirations, sizeof expirations);
    }

    [[nodiscard]] bool isPending() const override { return m_pending; }

private:
    void fire()
    {
        if (!m_pending)
            return;
        if (m_notifier)
            m_notifier->setEnabled(false);
        m_pending = false;
        // Taken out first: the task may start this timer again.
        const std::function<void()> task = std::move(m_task);
        m_task = nullptr;
        if (task)
            task();
    }

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_fallback;
    std::function<void()> m_task;
    bool m_pending = false;
};

} // namespace

std::unique_ptr<WakeTimer> BootClockWakeTimers::create()
{
    return std::make_unique<BootClockWakeTimer>([this](const QString& error) {
        if (m_toldFallback)
            return;
        m_toldFallback = true;
        m_log.write(QStringLiteral("cannot make a suspend-proof timer, using the main loop's"), error);
    });
}

} // namespace quorvelle
