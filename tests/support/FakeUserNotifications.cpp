#include "FakeUserNotifications.h"

namespace testing_support {

void FakeUserNotifications::requestAuthorization()
{
    ++authorizationRequests;
}

void FakeUserNotifications::add(const quorvelle::UserNotificationRequest& request)
{
    posted.append(request);
}

} // namespace testing_support
