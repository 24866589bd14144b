#include "dock/kit/AccessibleStates.h"
#include "dock/kit/AccessibleTexts.h"
#include "dock/kit/FocusInView.h"
#include "dock/kit/WindowFocus.h"
#include "platform/Platform.h"
#include "shell/AppDelegate.h"
#include "shell/NativeMenuLook.h"
#include "shell/SingleInstance.h"
#include "shell/StartupTrace.h"
#include "dock/kit/SymbolTable.h"
#include "shell/UnixSignals.h"
#include "shell/WindowSamples.h"
#include "time/DateText.h"
#include "time/UserLocale.h"
#include "platform/CommandRunner.h"
#include "platform/MemoryReturn.h"
#include "platform/linux/SessionBusAddress.h"
#include "updates/Updater.h"
#include "platform/DetachedStart.h"

#include <QtQml/QQmlEngine>
#include <QtWidgets/QApplication>

#include <malloc.h>

#include <cstdio>
#include <optional>

using namespace quorvelle;

int main(int argc, char* argv[])
{
    StartupTrace::mark("main entered");
    // A block of a megabyte or more (a large clip's bytes and text, a paste, the history's file as
    // it is written) is a mapping of its own, given back to the system as soon as it is freed.
    // Left to itself the allocator raises that bar to the size of the largest block freed so far
    // (up to 32 MB), and then serves such blocks from the top of a worker thread's heap, which it
    // never gives back (malloc_trim leaves the top of those heaps alone): after one large copy the
    // process rests with tens of megabytes it no longer uses. A fixed bar also keeps the trimming of
    // the heaps' tops at its default.
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // Before Qt or we connect to the session bus.
    SessionBusAddress::avoidFailingLaunch();
    QApplication::setApplicationName(QStringLiteral("Quorvelle"));
    QApplication::setOrganizationName(QStringLiteral("Pellandrine"));
    QApplication::setDesktopFileName(QStringLiteral("quorvelle"));
    QApplication app(argc, argv);
    StartupTrace::mark("application made");
    // OpenGL with multisampling on a GPU; on a software rasteriser the software scene graph, its
    // frames held to the display's rate; before any window exists.
    WindowSamples::use(WindowSamples::forThisMachine());
    StartupTrace::mark("window samples chosen");
    // The bar and its panels come and go; closing one of them must not end the process.
    app.setQuitOnLastWindowClosed(false);
    NativeMenuLook::apply(app);

    // Before any file of ours is read: a second start that only hands a link over must not wait
    // on (or be hurt by) our files, whatever is in their place.
    SingleInstance instance(Platform::linuxRuntimeDir());
    if (!instance.claim()) {
        if (!instance.problem().isEmpty()) {
            std::fprintf(stderr, "Quorvelle cannot start: %s. Set XDG_RUNTIME_DIR to a folder of yours that only you can enter.\n",
                         qPrintable(instance.problem()));
            return 1;
        }
        QStringList arguments = app.arguments();
        arguments.removeFirst();
        const SingleInstance::HandOver handed = instance.handOver(arguments);
        if (handed == SingleInstance::HandOver::delivered)
            return 0;
        std::fprintf(stderr, "%s\n", qPrintable(SingleInstance::describe(handed)));
        return 1;
    }

    // Before any window or text: adding a font drops Qt's font cache and has every window that
    // exists then lay out all its text again at its next frame.
    static_cast<void>(SymbolTable::fontFamily());
    // Before any text is written: each kind of text follows its own locale category.
    UserLocale::adopt();
    // The bar's time tiles need the locale's date data; read meanwhile on another thread.
    DateText::prepare();

    Platform platform = Platform::createLinux();
    StartupTrace::mark("platform services made");

    UnixSignals unixSignals;
    QObject::connect(&unixSignals, &UnixSignals::terminationRequested, &app, [] { QCoreApplication::quit(); });

    SymbolTable::setFailureLog(platform.log->failureLog());

    // Before any window: a screen reader that is already listening reads the first one too.
    AccessibleTexts accessibleTexts;
    AccessibleStates accessibleStates;
    FocusInView focusInView;
    WindowFocus windowFocus;
    AppDelegate delegate(platform);
    StartupTrace::mark("delegate made");
    // What a window laid out and drew for its last showing is freed once it is put away, the script
    // objects of its destroyed views with it.
    MemoryReturn::afterHiddenWindows(app, [&delegate] { delegate.engine().collectGarbage(); });
    // Start-up runs once the event loop is running, as launching is then finished. Links given to
    // this start, or handed over by a later one, are URL-scheme commands.
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    QMetaObject::invokeMethod(
        &delegate,
        [&delegate, arguments] {
            delegate.applicationDidFinishLaunching();
            delegate.handleOpenURLs(arguments);
        },
        Qt::QueuedConnection);
    QObject::connect(&instance, &SingleInstance::argumentsReceived, &delegate, &AppDelegate::handleLaterStart);

    const int status = app.exec();
    // A tool still running (a probe that hangs, a shortcut that never ends) would outlive us with
    // everything it started; the workers waiting on them are free to finish at once.
    CommandRunner::endAll();
    // An update installed with "Install and Relaunch" starts once this instance has let go of its
    // claim, so the new process does not hand its start over to us and end.
    if (const std::optional<QString> program = Updater::takeRelaunch()) {
        instance.release();
        if (!DetachedStart::start(*program, {}))
            std::fprintf(stderr, "Pellandrine: relaunching the update: %s could not be started\n", qPrintable(*program));
    }
    return status;
}
