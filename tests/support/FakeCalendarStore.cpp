/*
 * Answers from lists the test fills, or parks the callback with its context until the test
 * releases it. Events, tasks and access requests have separate hold flags and queues. Held
 * contexts are QPointers, so a held callback whose context has been destroyed is dropped.
 */
#include "FakeCalendarStore.h"

#include <optional>
#include <utility>

namespace testing_support {

void FakeCalendarStore::fetchEvents(
    const QDateTime& start, const QDateTime& end, QObject* context, std::function<void(Events)> done)
{
    windows.append({ start, end });
    if (holdAnswers) {
        m_held.append({ context, std::move(done) });
        return;
    }
    // The window is only recorded and doesn't filter the events. Lack of access gives nullopt,
    // which is distinct from an empty list.
    done(hasAccess ? Events(events) : std::nullopt);
}

void FakeCalendarStore::fetchTasks(const QDateTime& before, QObject* context, std::function<void(Tasks)> done)
{
    taskBounds.append(before);
    if (holdTaskAnswers) {
        m_heldTasks.append({ context, std::move(done) });
        return;
    }
    if (!hasAccess) {
        done(std::nullopt);
        return;
    }
    QList<quorvelle::CalendarStoreTask> due;
    // The bound is exclusive: a task due exactly at `before` is left out.
    for (const auto& task : std::as_const(tasks))
        if (task.due ? *task.due < before : undatedTasksAnswered)
            due.append(task);
    done(due);
}

void FakeCalendarStore::answerTaskFetch(qsizetype index, const Tasks& answer)
{
    // The entry is copied and stays in the list, so the indexes of the other held fetches don't
    // shift.
    const auto [context, done] = m_heldTasks.at(index);
    if (context)
        done(answer);
}

void FakeCalendarStore::requestAccess(QObject* context, std::function<void(bool)> done)
{
    ++accessRequests;
    if (holdAccessAnswers) {
        m_heldAccess.append({ context, std::move(done) });
        return;
    }
    hasLooked = true;
    hasAccess = grantOnRequest;
    done(grantOnRequest);
}

void FakeCalendarStore::answerAccess()
{
    // Set before the callbacks run, so foundCalendars() already gives the new answer inside them.
    hasLooked = true;
    hasAccess = grantOnRequest;
    const auto held = std::exchange(m_heldAccess, {});
    for (const auto& [context, done] : held)
        if (context)
            done(grantOnRequest);
}

void FakeCalendarStore::showCalendarApplication()
{
    ++applicationRequests;
}

void FakeCalendarStore::answerHeld()
{
    const auto held = std::exchange(m_held, {});
    for (const auto& [context, done] : held)
        if (context)
            done(hasAccess ? Events(events) : std::nullopt);
}

} // namespace testing_support
