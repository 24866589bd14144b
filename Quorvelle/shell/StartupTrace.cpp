#include "StartupTrace.h"

#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtQuick/QQuickWindow>

#include <atomic>
#include <ctime>
#include <memory>
#include <unistd.h>

namespace quorvelle {

Q_LOGGING_CATEGORY(lcStartup, "quorvelle.startup", QtWarningMsg)

namespace {

// bench/StartupControl.cpp keeps a copy of these clocks: the start-up benchmark's control links
// nothing of ours.
double bootSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// When the kernel started the process, on the same clock: field 22 of /proc/self/stat, in clock
// ticks since boot. Read once; the dynamic loading before main() is part of the start-up.
double startSeconds()
{
    static const double start = [] {
        QFile stat(QStringLiteral("/proc/self/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            return bootSeconds();
        const QByteArray line = stat.readAll();
        // The command name may hold spaces and parentheses; the fields after it are plain.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        bool ok = false;
        // Field 22 is the 20th after the name and the state.
        const double ticks = fields.size() > 19 ? fields.at(19).toDouble(&ok) : 0;
        return ok ? ticks / double(sysconf(_SC_CLK_TCK)) : bootSeconds();
    }();
    return start;
}

// The process's CPU time so far, all threads: on a busy machine the wall time mostly says how
// much CPU the others left, this what the start-up itself costs.
double cpuSeconds()
{
    timespec used {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
}

} // namespace

void StartupTrace::mark(const char* step)
{
    if (!lcStartup().isDebugEnabled())
        return;
    qCDebug(lcStartup, "%7.1f ms %s (cpu %.1f ms)", (bootSeconds() - startSeconds()) * 1000, step, cpuSeconds() * 1000);
}

void StartupTrace::markFirstFrame(QQuickWindow& window, const char* step)
{
    if (!lcStartup().isDebugEnabled())
        return;
    // Swapped on the render thread; the line is written there, once.
    auto done = std::make_shared<std::atomic_bool>(false);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [done, step] {
            if (!done->exchange(true))
                mark(step);
        },
        Qt::DirectConnection);
}

} // namespace quorvelle
