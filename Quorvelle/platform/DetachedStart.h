#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

namespace quorvelle {

// Starts programs meant to outlive the application: the desktop's opener for a file or link, an
// application's launcher, the relaunch after an update. Each runs detached, in a session of its
// own, with /dev/null as its input and output: one that writes without end fills no log of ours,
// and none holds a terminal or a pipe of ours.
class DetachedStart {
public:
    // False when the program could not be started.
    [[nodiscard]] static bool start(const QString& program, const QStringList& arguments);
    // Opens `url` with the desktop's opener (xdg-open) as the desktop's default application for
    // it; false when there is no opener or it could not be started.
    [[nodiscard]] static bool openUrl(const QUrl& url);
};

} // namespace quorvelle
