#pragma once

#include "platform/Workspace.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>

namespace testing_support {

// Applications a test declares running or installed; records what was activated and launched.
class FakeWorkspace final : public quorvelle::Workspace {
public:
    bool activateRunningApplication(const QString& desktopID) override
    {
        if (!running.contains(desktopID))
            return false;
        activated.append(desktopID);
        return true;
    }
    bool launchApplication(const QString& desktopID) override
    {
        if (!installed.contains(desktopID))
            return false;
        launched.append(desktopID);
        running.insert(desktopID);
        return true;
    }

    QSet<QString> running;
    QSet<QString> installed;
    QStringList activated;
    QStringList launched;
};

} // namespace testing_support
