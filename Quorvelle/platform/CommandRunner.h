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
// grandchild holding the pipe never holds the caller for longer than that. Its output is kept up
// to a limit; a tool that writes more is ended the same way, with what fitted. Groups still
// running when the application quits are ended by `endAll`.
class CommandRunner {
public:
    // The tools' listings run to a few kilobytes; a megabyte is a tool gone wrong.
    static constexpr qint64 kOutputLimit = 1024 * 1024;

    struct Result {
        // The exit code, or the number of the signal that ended the child.
        int status = 0;
        QByteArray output;
        // The time-out ended the child: whatever status it left says nothing about the run.
        bool timedOut = false;
        // The child wrote more than the limit and was ended; `output` holds the first part.
        bool outputCut = false;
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
        // The most output kept; a child that writes more is ended.
        qint64 outputLimit = kOutputLimit;
    };

    static constexpr auto kSearchPath
        = "/home/linuxbrew/.linuxbrew/bin:/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin";
    // Between the request to end and the kill.
    static constexpr std::chrono::milliseconds kKillGrace{2000};

    // Nothing when the child could not be started; else its status and output once it has ended,
    // or once the time-out has ended it (with what it wrote until then).
    [[nodiscard]] static std::optional<Result> run(const Command& command);

    // Ends every command still running, with its process group: asked to end, then killed once
    // `grace` has passed; commands started from now on are killed at once. For quitting.
    static void endAll(std::chrono::milliseconds grace = std::chrono::milliseconds(500));

    // The first path that is an executable file, in list order; nothing when none is.
    [[nodiscard]] static std::optional<QString> firstExecutable(const QStringList& candidates);
};

} // namespace quorvelle
