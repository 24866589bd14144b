#pragma once

#include "platform/CalendarStore.h"
#include "platform/CalendarStoreEvent.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <utility>

namespace testing_support {

// A calendar store whose events and access the test sets. It answers at once, or, with
// `holdAnswers`, only when the test calls answerHeld(); it records every window it was asked for.
class FakeCalendarStore final : public quorvelle::CalendarStore {
public:
    void fetchEvents(
        const QDateTime& start, const QDateTime& end, QObject* context, std::function<void(Events)> done) override;

    // Answers with the tasks due before `before` (undated ones too, when `undatedTasksAnswered`), or
    // holds the answer with `holdTaskAnswers` until answerTaskFetch().
    void fetchTasks(const QDateTime& before, QObject* context, std::function<void(Tasks)> done) override;
    [[nodiscard]] std::optional<bool> foundCalendars() const override
    {
        return hasLooked ? std::optional<bool>(hasAccess) : std::nullopt;
    }

    // Looks at once, or with `holdAccessAnswers` only when the test calls answerAccess().
    void requestAccess(QObject* context, std::function<void(bool)> done) override;
    // Answers the held access requests with `grantOnRequest` as it is now.
    void answerAccess();

    void showCalendarApplication() override;

    // Answers the held fetches with the events and access as they are now.
    void answerHeld();

    // Answers the held task fetch `index` (in the order they were asked) with `answer`.
    void answerTaskFetch(qsizetype index, const Tasks& answer);
    [[nodiscard]] qsizetype heldTaskFetches() const { return m_heldTasks.size(); }

    void notifyChanged() { emit changed(); }

    QList<quorvelle::CalendarStoreEvent> events;
    bool hasAccess = true;
    bool grantOnRequest = true;
    bool holdAnswers = false;
    bool holdAccessAnswers = false;
    QList<quorvelle::CalendarStoreTask> tasks;
    bool holdTaskAnswers = false;
    bool undatedTasksAnswered = false;
    // False until the store has looked for calendars (requestAccess sets it).
    bool hasLooked = true;
    QList<QDateTime> taskBounds;
    int accessRequests = 0;
    int applicationRequests = 0;
    QList<std::pair<QDateTime, QDateTime>> windows;

private:
    QList<std::pair<QPointer<QObject>, std::function<void(Events)>>> m_held;
    QList<std::pair<QPointer<QObject>, std::function<void(Tasks)>>> m_heldTasks;
    QList<std::pair<QPointer<QObject>, std::function<void(bool)>>> m_heldAccess;
};

} // namespace testing_support
