#pragma once

#include "platform/Workspace.h"

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace testing_support {

// Applications a test declares running or installed; records what was activated and launched.
class FakeWorkspace final : public quorvelle::Workspace {
public:
    bool activateRunningApplication(const QString& desktopID) override;
    bool launchApplication(const QString& desktopID) override;
    // Answers `openOutcome` from the event loop, as the desktop would.
    void openFile(const QString& path, std::function<void(OpenOutcome)> done) override;

    QSet<QString> running;
    QSet<QString> installed;
    QStringList activated;
    QStringList launched;
    OpenOutcome openOutcome = OpenOutcome::Opened;
    // Each file or folder asked to be opened.
    QStringList opened;
};

} // namespace testing_support
