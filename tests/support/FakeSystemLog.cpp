#include "FakeSystemLog.h"

namespace testing_support {

void FakeSystemLog::write(const QString& what, const QString& error)
{
    lines.append(format(what, error));
}

bool FakeSystemLog::contains(const QString& fragment) const
{
    for (const auto& line : lines)
        if (line.contains(fragment))
            return true;
    return false;
}

} // namespace testing_support
