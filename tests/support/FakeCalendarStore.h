#pragma once

#include "platform/CalendarStore.h"

#include <QtCore/QPointer>

#include <utility>

namespace testing_support {

// A calendar store whose events and access the test sets. It answers at once, or, with
// `holdAnswers`, only when the test calls answerHeld(); it records every window it was asked for.
class FakeCalendarStore final : public quorvelle::CalendarStore {
public:
    void fetchEvents(
        const QDateTime& start, const QDateTime& end, QObject* context, std::function<void(Events)> done) override
    {
        windows.append({ start, end });
        if (holdAnswers) {
            m_held.append({ context, std::move(done) });
            return;
        }
        done(hasAccess ? Events(events) : std::nullopt);
    }

    void requestAccess(QObject*, std::function<void(bool)> done) override
    {
        ++accessRequests;
        hasAccess = grantOnRequest;
        done(grantOnRequest);
    }

    void showCalendarApplication() override { ++applicationRequests; }

    // Answers the held fetches with the events and access as they are now.
    void answerHeld()
    {
        const auto held = std::exchange(m_held, {});
        for (const auto& [context, done] : held)
            if (context)
                done(hasAccess ? Events(events) : std::nullopt);
    }

    void notifyChanged() { emit changed(); }

    QList<quorvelle::CalendarStoreEvent> events;
    bool hasAccess = true;
    bool grantOnRequest = true;
    bool holdAnswers = false;
    int accessRequests = 0;
    int applicationRequests = 0;
    QList<std::pair<QDateTime, QDateTime>> windows;

private:
    QList<std::pair<QPointer<QObject>, std::function<void(Events)>>> m_held;
};

} // namespace testing_support
