// The start-up benchmark's control: an empty Qt Quick window, started and drawn as the application
// draws its bar (the software scene graph where the application picks it: on a software
// rasteriser). Prints, as the application's start-up trace does, the time from the process's start
// to the window's first frame and the CPU time used by then, and quits. bench/startup.sh runs it
// beside the application, so the start-up's cost is read against what any Qt Quick program pays.
//     build/release/bench/bench_startup_control
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickWindow>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// The clocks of the application's start-up trace (Quorvelle/shell/StartupTrace.cpp), copied on
// purpose: the control links nothing of ours, or it would pay our libraries' loading too.
double controlBootSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// When the kernel started the process, in clock ticks since boot (field 22 of /proc/self/stat):
// the dynamic loading before main() counts.
double controlStartSeconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return controlBootSeconds();
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    bool ok = false;
    const double ticks = fields.size() > 19 ? fields.at(19).toDouble(&ok) : 0;
    return ok ? ticks / double(sysconf(_SC_CLK_TCK)) : controlBootSeconds();
}

double controlCpuSeconds()
{
    timespec used {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    const QByteArray software = qgetenv("LIBGL_ALWAYS_SOFTWARE");
    if (!software.isEmpty() && software != "0")
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.resize(600, 60);
    std::atomic_bool done = false;
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&done] {
            if (done.exchange(true))
                return;
            std::printf("%7.1f ms control's first frame (cpu %.1f ms)\n",
                        (controlBootSeconds() - controlStartSeconds()) * 1000, controlCpuSeconds() * 1000);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    window.show();
    return app.exec();
}
