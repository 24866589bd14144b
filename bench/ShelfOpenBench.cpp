// Opening the clipboard shelf on a full history: 300 clips by default, a third of them pictures.
// Reports the time from the open command to the first frame of the open shelf, and how many
// pictures were decoded on the main thread (budget: the first frame within 100 ms, no decode on the
// main thread, also with 20,000 clips beside four busy loops on two cores: bench/under-load.sh 2,3 4
// build/release/bench/bench_shelf_open 7 20000). Beyond the history's largest limit the clips are
// pinned, as only kept clips can make a shelf that long; beyond the first 300 every clip is text,
// so a long history costs minutes less to make (what the shelf shows first is the newest clips).
// The history is written as its file and read at the start, as a user's is; every opening starts
// from the application at rest, its free memory given back.
// The first open, the one a user meets after the start (nothing of the shelf's QML compiled or
// drawn yet), has a verdict of its own; with a history longer than the reference's (300 clips),
// processes of their own open the long history and the reference's first, in turn, and the median
// of the pairs' ratios of main-thread CPU time must stay within 1.5x: opening the shelf costs what
// it shows, not what the history holds.
//     build/release/bench/bench_shelf_open [runs] [clips] [reference clips, default 300]
#include "clipboard/ClipThumbnailProvider.h"
#include "clipboard/ClipboardModel.h"
#include "clipboard/ShelfClipboard.h"
#include "dock/Presentation.h"
#include "dock/PresentedWindow.h"
#include "dock/ShelfMetrics.h"
#include "dock/kit/ModuleView.h"
#include "dock/kit/SymbolTable.h"
#include "platform/MemoryReturn.h"
#include "platform/linux/FileUserDefaults.h"
#include "platform/linux/LinuxPaths.h"
#include "platform/linux/MainLoopScheduler.h"
#include "platform/linux/PortalScreenTools.h"
#include "platform/linux/SyslogSystemLog.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/X11Pasteboard.h"
#include "clipboard/ClipboardPreferences.h"

#include <PellandrineCore/clipboard/ClipboardLibrary.h>
#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtDBus/QDBusConnection>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace quorvelle;

namespace {

// Where a process of the comparison finds the history it opens (made there when absent).
constexpr const char* kHomeVariable = "SHELF_OPEN_BENCH_HOME";
// The comparison's pairs of first openings.
constexpr int kPairs = 5;

// The shelf's window as the presentation moves it.
class ShelfOpenBenchWindow final : public PresentedWindow {
public:
    explicit ShelfOpenBenchWindow(QQuickWindow& window)
        : m_window(window)
    {
    }
    [[nodiscard]] bool isVisible() const override { return m_window.isVisible(); }
    void orderFront(bool) override { m_window.show(); }
    void orderOut() override { m_window.hide(); }

private:
    QQuickWindow& m_window;
};

// A photo-sized picture, each one different, as PNG.
QByteArray shelfOpenBenchPicture(QRandomGenerator& random)
{
    QImage image(1600, 1000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor::fromHsv(random.bounded(360), 120, 230));
    sky.setColorAt(1, QColor::fromHsv(random.bounded(360), 90, 250));
    painter.fillRect(image.rect(), sky);
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 160, 180));
        painter.drawEllipse(QPointF(random.bounded(1600), random.bounded(1000)), 40 + random.bounded(200), 40 + random.bounded(160));
    }
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The CPU time of all the process's threads.
double processCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The CPU time of the calling thread: the main thread's share, without the pictures' decoding.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The comparison's openings run in processes of their own over a history made once (see below).
    QTemporaryDir temporary;
    const QString given = qEnvironmentVariable(kHomeVariable);
    const QDir home(given.isEmpty() ? temporary.path() : given);
    for (const char* name : { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" })
        qputenv(name, home.path().toUtf8());
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int clips = argc > 2 ? std::max(1, atoi(argv[2])) : 300;
    const int reference = argc > 3 ? std::max(1, atoi(argv[3])) : 300;

    SyslogSystemLog log;
    SystemClock clock;
    MainLoopScheduler scheduler;
    LinuxPaths paths;
    FileUserDefaults defaults(home.filePath(QStringLiteral("defaults.json")), log);
    ClipboardPreferences settings(defaults);
    settings.setClipboardLimit(std::min(clips, ClipboardModel::kLargestLimit));
    X11Pasteboard pasteboard({});
    // No portal: the bench touches no bus.
    PortalScreenTools tools(log, QDBusConnection(QStringLiteral("none")));
    const ClipboardModel::Services services { paths, log, clock, scheduler, pasteboard, QStringLiteral("quorvelle") };

    // The history a user opens the shelf on was saved by an earlier session and read at the start,
    // on the load's worker, as the application does. Made here clip by clip through the model, it
    // would also leave the main thread's heap as 20,000 copies in one session shape it (each one a
    // new list of the whole history), and the open timed would be that heap's, not a user's.
    if (!QFileInfo::exists(paths.applicationSupportFile(pellandrine::ClipboardLibrary::relativeFilePath()))) {
        ClipboardModel maker(services, settings);
        QRandomGenerator random(20260513);
        const QDateTime now = clock.now();
        pellandrine::ClipboardLibrary library;
        library.items.reserve(clips);
        for (int i = 0; i < clips; ++i) {
            pellandrine::ClipItem clip;
            clip.id = QUuid::createUuid();
            clip.createdAt = now.addSecs(-i * 600);
            clip.isPinned = i >= ClipboardModel::kLargestLimit;
            if (i % 3 == 0 && i < 300) {
                clip.kind = pellandrine::ClipKind::image;
                clip.imageFileName = maker.saveClipImage(shelfOpenBenchPicture(random));
            } else {
                clip.kind = pellandrine::ClipKind::text;
                clip.text = QStringLiteral("Clip %1: notes from the meeting about the release, line after line\n").arg(i)
                    .repeated(1 + i % 5);
            }
            library.items.append(clip);
        }
        if (const auto error = pellandrine::JSONFileStore(maker.libraryPath()).save(library)) {
            std::fprintf(stderr, "cannot write the history: %s\n", qPrintable(error->describe()));
            return 1;
        }
    }
    ClipboardModel model(services, settings);
    // The history is read once the model is made; a user opens a shelf whose history is long loaded.
    model.finishSaving();
    std::printf("history: %lld clips\n", qlonglong(model.library().items.size()));

    // As the application does before any window or text: the symbols' font added later drops Qt's
    // font cache and has every text laid out again at the next frame, which would be the opening's.
    static_cast<void>(SymbolTable::fontFamily());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(ClipThumbnailProvider::providerId, new ClipThumbnailProvider);
    ShelfClipboard shelf(model, tools, clock, scheduler);
    ShelfMetrics metrics;

    QList<double> firstFrames;
    double firstOpenMainCpu = -1;
    for (int run = 0; run < runs; ++run) {
        QQuickWindow window;
        window.resize(850, 392);
        window.setColor(Qt::transparent);
        Presentation presentation(scheduler);
        ShelfOpenBenchWindow presented(window);
        QQmlComponent component(&engine);
        ModuleView { "Quorvelle.Clipboard", "ShelfView" }.load(component);
        QObject* object = component.createWithInitialProperties({ { QStringLiteral("clipboard"), QVariant::fromValue(&shelf) },
            { QStringLiteral("presentation"), QVariant::fromValue(&presentation) },
            { QStringLiteral("metrics"), QVariant::fromValue(&metrics) } });
        auto* view = qobject_cast<QQuickItem*>(object);
        if (!view) {
            std::fprintf(stderr, "cannot make the shelf: %s\n", qPrintable(component.errorString()));
            return 1;
        }
        view->setParentItem(window.contentItem());
        view->setSize(QSizeF(850, 392));
        // The shelf is made once at launch, and its first cards once the bar is on screen, as the
        // application does; what is timed is its opening.
        QMetaObject::invokeMethod(view, "makeFirstCards");
        QCoreApplication::processEvents();
        // A user opens the shelf on an application at rest, which has given its free memory back
        // (after a large history's load and saves, and after any of its windows was hidden): the
        // opening's allocations find their pages given back, whatever the history. Without this, the
        // reference's small history (whose load and saves give nothing back) opened on pages still
        // mapped, and the comparison weighed a trim of the heap, not the history.
        MemoryReturn::now();

        QElapsedTimer timer;
        double firstFrame = -1;
        double firstFrameCpu = -1;
        double firstFrameMainCpu = -1;
        const double cpuAtOpen = processCpuMs();
        const double mainCpuAtOpen = threadCpuMs();
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
            if (firstFrame < 0 && presentation.isShown()) {
                firstFrame = double(timer.nsecsElapsed()) / 1e6;
                firstFrameCpu = processCpuMs() - cpuAtOpen;
                firstFrameMainCpu = threadCpuMs() - mainCpuAtOpen;
            }
        });
        timer.start();
        shelf.setShown(true);
        presentation.present(presented, true);
        QEventLoop loop;
        QTimer::singleShot(1500, &loop, &QEventLoop::quit);
        loop.exec();
        // On a loaded machine the wall time is mostly waiting for a core; the CPU time is the work.
        std::printf("run %d: first frame %.1f ms, %.1f ms of CPU (all threads), %.1f ms on the main thread\n", run + 1,
            firstFrame, firstFrameCpu, firstFrameMainCpu);
        firstFrames.append(firstFrame);
        if (run == 0)
            firstOpenMainCpu = firstFrameMainCpu;
        shelf.setShown(false);
        delete view;
    }
    const double firstOpen = firstFrames.first();
    std::sort(firstFrames.begin(), firstFrames.end());
    std::printf("first frame: median %.1f ms, worst %.1f ms (budget 100 ms)\n", firstFrames[firstFrames.size() / 2],
        firstFrames.last());
    // The figure a second process reads, and the first open's verdict.
    // Every budget missed makes the exit status 1, once all the figures are printed.
    bool missed = !(firstOpen >= 0 && firstOpen <= 100);
    std::printf("first open: %.1f ms to the first frame (budget 100 ms: %s), main thread %.1f ms of CPU\n", firstOpen,
        missed ? "MISSED" : "met", firstOpenMainCpu);
    if (clips > reference) {
        // The host this runs on may take a core from under a thread, and that time counts as the
        // thread's: one first open against one other says more of the moment than of the history.
        // Openings over the long history and over the reference's alternate, each the first of a
        // process of its own that reads its history as a start does (both made once, here and in
        // a folder beside it), and the verdict is the median of their pairs' ratios.
        const QString referenceHome = home.filePath(QStringLiteral("reference"));
        home.mkpath(referenceHome);
        const auto firstOpenIn = [](int count, const QString& folder) {
            QProcess opening;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(kHomeVariable), folder);
            opening.setProcessEnvironment(environment);
            opening.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("1"), QString::number(count), QString::number(count) });
            opening.waitForFinished(-1);
            const QByteArray output = opening.readAllStandardOutput();
            const qsizetype at = output.indexOf("main thread ", output.indexOf("first open: "));
            const double cpu = at < 0 ? -1 : output.mid(at + 12).split(' ').first().toDouble();
            if (cpu <= 0)
                std::fprintf(stderr, "the open over %d clips failed: %s\n", count, output.constData());
            return cpu;
        };
        QList<double> ratios;
        for (int pair = 1; pair <= kPairs; ++pair) {
            const double longCpu = firstOpenIn(clips, home.path());
            const double referenceCpu = firstOpenIn(reference, referenceHome);
            if (longCpu <= 0 || referenceCpu <= 0)
                return 1;
            ratios.append(longCpu / referenceCpu);
            std::printf("pair %d: first open over %d clips %.1f ms, over %d %.1f ms of the main thread's CPU: %.2fx\n",
                pair, clips, longCpu, reference, referenceCpu, ratios.last());
        }
        std::sort(ratios.begin(), ratios.end());
        const double ratio = ratios.at(ratios.size() / 2);
        missed = missed || ratio > 1.5;
        std::printf("first open over %d clips: %.2fx the main thread's CPU of the first open over %d (median of %d "
                    "pairs) (budget 1.5x: %s)\n",
            clips, ratio, reference, kPairs, ratio <= 1.5 ? "met" : "MISSED");
    }
    const int mainThreadDecodes = ClipThumbnailProvider::mainThreadDecodeCount();
    missed = missed || mainThreadDecodes > 0;
    std::printf("picture decodes: %d, on the main thread: %d (budget 0: %s)\n", ClipThumbnailProvider::decodeCount(),
        mainThreadDecodes, mainThreadDecodes > 0 ? "MISSED" : "met");
    std::printf("scene graph: %s\n", QQuickWindow::sceneGraphBackend().isEmpty() ? "default" : qPrintable(QQuickWindow::sceneGraphBackend()));
    return missed ? 1 : 0;
}
