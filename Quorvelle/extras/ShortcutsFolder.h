#pragma once

#include "dock/kit/ProbeState.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <chrono>

namespace quorvelle {

// The user's shortcuts: programs of their own in one folder of the data folder. A shortcut is a
// regular, executable file whose name does not start with a dot, owned by the user and writable by
// nobody else, in a folder of the user's that nobody else may write to; links, other people's
// files and files others may change are never listed nor run. Listing and running apply the same
// rule, so whatever the list shows can run. Everything here blocks on the disk or the child, so it
// runs on background work only.
class ShortcutsFolder {
public:
    static constexpr std::chrono::milliseconds kRunTimeout{120'000};

    // How a run ended: `why` says, in the user's words, what kept it from running or succeeding.
    struct RunOutcome {
        bool succeeded = false;
        QString why;
        // It was started, and failed on its own: it ran, whatever came of it.
        bool ran = false;
    };

    // The names of the shortcuts in `folder`, sorted as a file manager sorts them (case aside,
    // digit runs by value); "Unavailable" with the reason when the folder is missing, cannot be
    // read, or others may change it.
    [[nodiscard]] static ProbeState list(const QString& folder);
    // Runs the shortcut `name` of `folder`, with no arguments, no input and no shell, ending its
    // whole process group at the time-out. Succeeded only when it ran and exited with status 0
    // before then; a name that is not one listed runs nothing.
    [[nodiscard]] static RunOutcome run(const QString& folder, const QString& name,
                                        std::chrono::milliseconds timeout = kRunTimeout);
    // Creates the folder (0700) when it is missing; false when it cannot be made.
    [[nodiscard]] static bool prepare(const QString& folder);

    // A name that stays inside the folder: not empty, no "/", no NUL, not "." or "..", no dot first.
    [[nodiscard]] static bool isPlainName(const QString& name);
};

} // namespace quorvelle
