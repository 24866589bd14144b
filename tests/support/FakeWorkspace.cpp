/*
 * Answers from the sets and outcome a test fills in, and logs the requests it accepts without
 * starting any program.
 */
#include "FakeWorkspace.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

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
    // From here on activateRunningApplication() succeeds for it too.
    running.insert(desktopID);
    return true;
}

void FakeWorkspace::openFile(const QString& path, std::function<void(OpenOutcome)> done)
{
    opened.append(path);
    // The outcome is copied now, so a later change to openOutcome leaves this answer alone.
    QTimer::singleShot(0, QCoreApplication::instance(), [outcome = openOutcome, done = std::move(done)] { done(outcome); });
}

} // namespace testing_support
