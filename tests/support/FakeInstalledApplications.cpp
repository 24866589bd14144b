/*
 * Looks up a name by id in the test's list; the first match wins, and an unknown id gives nullopt.
 */
#include "FakeInstalledApplications.h"

namespace testing_support {

std::optional<QString> FakeInstalledApplications::name(const QString& desktopID) const
{
    for (const Application& application : installed)
        if (application.id == desktopID)
            return application.name;
    return std::nullopt;
}

} // namespace testing_support
