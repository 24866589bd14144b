#include "ExtraModels.h"

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"

#include <QtCore/QPointer>

namespace quorvelle {

ExtraModels::ExtraModels(Services services, QObject* parent)
    : QObject(parent)
    , m_defaults(services.defaults)
    , m_clock(services.clock)
    , m_scheduler(services.scheduler)
    , m_paths(services.paths)
    , m_log(services.log)
    , m_zone(services.zone)
    , m_faviconAddress(services.faviconAddress)
    , m_alarm(std::make_unique<AlarmClock>(AlarmClock::Services{services.defaults, services.clock,
                                                                services.wakeTimers, services.sounds, services.zone}))
    , m_timer(std::make_unique<QuickTimer>(
          QuickTimer::Services{services.defaults, services.clock, services.wakeTimers, services.sounds}))
    , m_eyeBreak(std::make_unique<BreakReminder>(
          BreakReminder::Kind::eyes, BreakReminder::Services{services.defaults, services.clock, services.wakeTimers,
                                                             services.sounds, services.zone}))
    , m_standUp(std::make_unique<BreakReminder>(
          BreakReminder::Kind::stand, BreakReminder::Services{services.defaults, services.clock, services.wakeTimers,
                                                              services.sounds, services.zone}))
    , m_timeTiles(std::make_unique<TimeTileSettings>(services.defaults))
{
}

ExtraModels::~ExtraModels() = default;

WeatherModel* ExtraModels::secondCity()
{
    if (!m_secondCity)
        m_secondCity = std::make_unique<WeatherModel>(m_defaults, m_clock, m_scheduler,
                                                      QString::fromLatin1(secondCityPlaceKey), WeatherModel::newYork());
    return m_secondCity.get();
}

HabitStore* ExtraModels::habits()
{
    if (!m_habits)
        m_habits = std::make_unique<HabitStore>(ListFile<pellandrine::Habit>::Services{m_paths, m_clock, m_log}, m_zone);
    return m_habits.get();
}

MoodLog* ExtraModels::mood()
{
    if (!m_mood)
        m_mood = std::make_unique<MoodLog>(m_defaults, m_zone);
    return m_mood.get();
}

TodoStore* ExtraModels::todos()
{
    if (!m_todos)
        m_todos = std::make_unique<TodoStore>(ListFile<pellandrine::Todo>::Services{m_paths, m_clock, m_log});
    return m_todos.get();
}

BookmarkStore* ExtraModels::bookmarks()
{
    if (!m_bookmarks)
        m_bookmarks = std::make_unique<BookmarkStore>(
            ListFile<pellandrine::Bookmark>::Services{m_paths, m_clock, m_log},
            std::make_unique<FaviconCache>(m_paths.applicationSupportFile(QStringLiteral("Favicons")), m_faviconAddress));
    return m_bookmarks.get();
}

void ExtraModels::start()
{
    if (m_started)
        return;
    m_started = true;
    const QPointer<ExtraModels> self(this);
    m_alarm->setOnRing([self] {
        if (self)
            self->peek(kAlarmPeekSeconds, true);
    });
    m_alarm->setIsEnabled([self] { return self && self->isInBar(pellandrine::DockWidget::alarm); });
    // The timer's end shows the bar whether or not its tile is there.
    m_timer->setOnDone([self] {
        if (self)
            self->peek(kTimerPeekSeconds, true);
    });
    const struct {
        BreakReminder* reminder;
        pellandrine::DockWidget widget;
        double seconds;
    } reminders[] = {
        {m_eyeBreak.get(), pellandrine::DockWidget::eyeBreak, kEyeBreakPeekSeconds},
        {m_standUp.get(), pellandrine::DockWidget::standUp, kStandUpPeekSeconds},
    };
    for (const auto& entry : reminders) {
        const pellandrine::DockWidget widget = entry.widget;
        const double seconds = entry.seconds;
        entry.reminder->setIsEnabled([self, widget] { return self && self->isInBar(widget); });
        entry.reminder->setOnDue([self, seconds] {
            if (self)
                self->peek(seconds, false);
        });
        entry.reminder->restart();
    }
    m_alarm->reschedule();
}

} // namespace quorvelle
