#pragma once

#include "platform/Scheduler.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <chrono>
#include <functional>
#include <memory>

namespace quorvelle {

class AgentsModel;
class AppSettings;
class CalendarModel;
class Clock;
class WaterTracker;

// Shows the hidden bar for a moment when something in the user's context asks for attention: a
// session that needs input, an event about to start, a glass of water just due. Each check turns
// the situation into keys (pellandrine::ContextKeys) and peeks once when a key was never seen
// before, so each thing peeks at most once in the life of the process however long it stays
// pending. Its check is also the heartbeat of Buddy's notices (`onCheck`).
class ContextPeeker : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds checkInterval{10};

    using Peek = std::function<void()>;
    using OnCheck = std::function<void(const QDateTime& now)>;

    // The models are read on every check and must outlive the peeker. No check runs before start().
    ContextPeeker(AgentsModel& agents, CalendarModel& calendar, WaterTracker& water, AppSettings& settings, Peek peek,
                  QObject* parent = nullptr);
    ~ContextPeeker() override;

    // Records the keys of `now` as seen; peeks once when one was new and the setting allows it
    // (keys are recorded either way, so switching the setting on later peeks for nothing pending);
    // then calls onCheck with `now`.
    void check(const QDateTime& now);
    // Checks every 10 seconds from now on, at the time `clock` gives, on `scheduler`'s timer (both
    // must outlive it). Once.
    void start(const Clock& clock, Scheduler& scheduler);

    [[nodiscard]] const QSet<QString>& seen() const { return m_seen; }

    // Called after every check with its time; the notice center's tick once it exists.
    OnCheck onCheck = [](const QDateTime&) {};

private:
    AgentsModel& m_agents;
    CalendarModel& m_calendar;
    WaterTracker& m_water;
    AppSettings& m_settings;
    Peek m_peek;
    // Never pruned: a key stays for the life of the process.
    QSet<QString> m_seen;
    std::unique_ptr<Scheduler::Timer> m_timer;
};

} // namespace quorvelle
