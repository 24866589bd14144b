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
    done(hasAccess ? Events(events) : std::nullopt);
}

void FakeCalendarStore::requestAccess(QObject*, std::function<void(bool)> done)
{
    ++accessRequests;
    hasAccess = grantOnRequest;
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
