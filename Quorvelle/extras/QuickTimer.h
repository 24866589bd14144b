#pragma once

#include "ExtraSound.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvelle {

class Clock;
class SystemSound;
class UserDefaults;
class WakeTimer;
class WakeTimers;

// A one-shot countdown of whole minutes. Its end plays a sound once, calls `onDone` and shows as
// finished for eight seconds. Nothing of it is kept across launches.
class QuickTimer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the extras")
    // Invalid while idle or finished.
    Q_PROPERTY(QDateTime endDate READ endDateValue NOTIFY endDateChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY endDateChanged)
    // Seconds of the last countdown started.
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY durationChanged)
    // Invalid unless a countdown ended in the last eight seconds.
    Q_PROPERTY(QDateTime finishedAt READ finishedAtValue NOTIFY finishedAtChanged)
public:
    struct Services {
        UserDefaults& defaults;
        const Clock& clock;
        WakeTimers& wakeTimers;
        SystemSound& sounds;
    };

    static constexpr double kInitialDuration = 300;
    // How long the finished state shows.
    static constexpr qint64 kFinishedSeconds = 8;

    explicit QuickTimer(Services services, QObject* parent = nullptr);
    ~QuickTimer() override;

    [[nodiscard]] const std::optional<QDateTime>& endDate() const { return m_endDate; }
    [[nodiscard]] bool isRunning() const { return m_endDate.has_value(); }
    [[nodiscard]] double duration() const { return m_duration; }
    void setDuration(double seconds);
    [[nodiscard]] const std::optional<QDateTime>& finishedAt() const { return m_finishedAt; }

    // Seconds left at `date` while running (never below 0), else the last duration.
    Q_INVOKABLE [[nodiscard]] double remaining(const QDateTime& date) const;
    // Starts a countdown of `minutes` from now, replacing any countdown or finished state. Zero or
    // fewer minutes end at once.
    Q_INVOKABLE void start(qint64 minutes);
    // Stops a countdown or dismisses a finished one: no sound, no `onDone`.
    Q_INVOKABLE void cancel();

    // Run at every end.
    void setOnDone(std::function<void()> callback) { m_onDone = std::move(callback); }

signals:
    void endDateChanged();
    void durationChanged();
    void finishedAtChanged();

private:
    void finish();
    void setEndDate(std::optional<QDateTime> date);
    void setFinishedAt(std::optional<QDateTime> date);
    [[nodiscard]] QDateTime endDateValue() const { return m_endDate.value_or(QDateTime()); }
    [[nodiscard]] QDateTime finishedAtValue() const { return m_finishedAt.value_or(QDateTime()); }

    const Clock& m_clock;
    ExtraSound m_sound;
    // The countdown, or after the end the clearing of the finished state: one at a time.
    std::unique_ptr<WakeTimer> m_task;
    std::optional<QDateTime> m_endDate;
    double m_duration = kInitialDuration;
    std::optional<QDateTime> m_finishedAt;
    std::function<void()> m_onDone = [] {};
};

} // namespace quorvelle
