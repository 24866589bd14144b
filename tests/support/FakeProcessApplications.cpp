/*
 * Looks a process up in the table the test fills, counting every lookup, found or not.
 */
#include "FakeProcessApplications.h"

namespace testing_support {

std::optional<QString> FakeProcessApplications::applicationOf(qint32 pid) const
{
    ++lookups;
    // Tells an unknown pid from one listed with an empty name.
    if (!applications.contains(pid))
        return std::nullopt;
    return applications.value(pid);
}

} // namespace testing_support
