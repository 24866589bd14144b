#pragma once

#include <QtCore/QString>

#include <functional>

namespace quorvelle {

// Keeps the machine and its display from going to sleep while the user is idle. Holds at most one
// grant at a time. Nothing here waits: the desktop's answer comes later, on the main thread.
class IdleInhibitor {
public:
    virtual ~IdleInhibitor() = default;

    // Asks the desktop; `done` learns within a few seconds whether it granted the wish (false when
    // it refused, has no such service or did not answer in time).
    virtual void inhibit(const QString& application, const QString& reason, std::function<void(bool granted)> done) = 0;
    // Lets go of the grant, and of one still being asked for (granted late, it is let go at once).
    virtual void release() = 0;
};

} // namespace quorvelle
