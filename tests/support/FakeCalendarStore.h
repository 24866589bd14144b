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

    void requestAccess(QObject*, std::function<void(bool)> done) override;

    void showCalendarApplication() override;

    // Answers the held fetches with the events and access as they are now.
    void answerHeld();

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
