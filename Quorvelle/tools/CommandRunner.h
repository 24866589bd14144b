#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <chrono>
#include <optional>

namespace quorvelle {

// Runs one command-line tool as a child and hands back its exit status and everything it wrote to
// its standard output. Blocks the calling thread, so it is only called from background work.
//
// The child gets an argument list (never a shell), no input, no error output, the fixed search
// path below, and a process group of its own: at the time-out the whole group is asked to end and
// killed two seconds later, so a tool that ignores the request, hangs in the kernel or leaves a
// grandchild holding the pipe never holds the caller for longer than that.
class CommandRunner {
public:
    struct Result {
        // The exit code, or the number of the signal that ended the child.
        int status = 0;
        QByteArray output;
        // The time-out ended the child: whatever status it left says nothing about the run.
        bool timedOut = false;
    };

    struct Command {
        // An absolute path; never looked up on the search path.
        QString executable;
        QStringList arguments;
        // Added to (and replacing) the inherited variables; PATH is forced afterwards anyway.
        QMap<QString, QString> environment;
        // Inherited variables whose names start with one of these are not passed on.
        QStringList droppedPrefixes;
        std::chrono::milliseconds timeout{20000};
        // False sends the output nowhere: a child that prints without end costs no memory.
        bool keepOutput = true;
    };

    static constexpr auto kSearchPath
        = "/home/linuxbrew/.linuxbrew/bin:/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin";
    // Between the request to end and the kill.
    static constexpr std::chrono::milliseconds kKillGrace{2000};

    // Nothing when the child could not be started; else its status and output once it has ended,
    // or once the time-out has ended it (with what it wrote until then).
    [[nodiscard]] static std::optional<Result> run(const Command& command);

    // The first path that is an executable file, in list order; nothing when none is.
    [[nodiscard]] static std::optional<QString> firstExecutable(const QStringList& candidates);
};

} // namespace quorvelle
