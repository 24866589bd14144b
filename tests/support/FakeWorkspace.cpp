#include "FakeWorkspace.h"

namespace testing_support {

bool FakeWorkspace::activateRunningApplication(const QString& desktopID)
{
    if (!running.contains(desktopID))
        return false;
    activated.append(desktopID);
    return true;
}

bool FakeWorkspace::launchApplication(const QString& desktopID)
{
    if (!installed.contains(desktopID))
        return false;
    launched.append(desktopID);
    running.insert(desktopID);
    return true;
}

} // namespace testing_support
