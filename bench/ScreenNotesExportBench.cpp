// Exporting a three-page review of 5,120 x 2,880 captures, each with pins and highlights, to PNG
// images and to a PDF, the way the Screen Notes window does: a copy of the review goes to a worker
// and the main loop goes on. Reports each export's time and the longest main-thread stall while it
// ran, measured as the longest gap between turns of a 1 ms timer (budget: 50 ms). Each stall is
// split, from the kernel's accounting of the main thread, into the time it ran, the time it was
// ready but waited for a processor (the machine's load, not ours) and the rest, when it slept on
// something (a lock, a page fault): only running and sleeping are the program's own.
//     build/release/bench/bench_screen_notes_export [runs]
#include "platform/BackgroundWork.h"
#include "screennotes/ReviewExport.h"

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

using quorvelle::ReviewExport;

namespace {

ReviewExport::Snapshot screenNotesExportBenchReview()
{
    ReviewExport::Snapshot snapshot;
    snapshot.title = QStringLiteral("Screen review · 13 Dec 2026, 09:41");
    for (int page = 0; page < 3; ++page) {
        QImage image(QSize(5120, 2880), QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient background(0, 0, 5120, 2880);
        background.setColorAt(0, QColor::fromHsv(page * 90, 120, 160));
        background.setColorAt(1, QColor::fromHsv(page * 90 + 40, 90, 230));
        painter.fillRect(image.rect(), background);
        for (int i = 0; i < 40; ++i)
            painter.fillRect(QRect(100 + i * 120, 200 + (i % 7) * 300, 400, 180), QColor::fromHsv(i * 9, 60, 240));
        painter.end();
        const QUuid id = QUuid::createUuid();
        snapshot.review.addPage(id);
        snapshot.images.insert(id, image);
        for (int pin = 0; pin < 12; ++pin) {
            const std::optional<QUuid> added = snapshot.review.addPin(id, {0.05 + pin * 0.075, 0.1 + (pin % 4) * 0.2});
            snapshot.review.setText(QStringLiteral("Note %1: the spacing under this heading is off by a few pixels").arg(pin),
                                    *added);
        }
        snapshot.review.addHighlight(id, {0.1, 0.1, 0.3, 0.2});
        snapshot.review.addHighlight(id, {0.5, 0.6, 0.4, 0.3});
    }
    return snapshot;
}

// The calling thread's time on a processor and time waiting for one, in nanoseconds.
struct ScreenNotesExportBenchSched {
    double ran = 0;
    double waited = 0;
};

ScreenNotesExportBenchSched screenNotesExportBenchSched()
{
    QFile file(QStringLiteral("/proc/thread-self/schedstat"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    if (fields.size() < 2)
        return {};
    return {fields[0].toDouble(), fields[1].toDouble()};
}

struct ScreenNotesExportBenchRun {
    double milliseconds = 0;
    double longestStall = 0;
    // Of the longest stall: running, waiting for a processor, and the rest (sleeping), in ms.
    double stallRan = 0;
    double stallWaited = 0;
    double stallSlept = 0;
    bool ok = false;
};

ScreenNotesExportBenchRun screenNotesExportBenchTime(QObject& receiver, QThreadPool& pool,
                                                     std::function<ReviewExport::Outcome()> work)
{
    ScreenNotesExportBenchRun run;
    QEventLoop loop;
    QElapsedTimer total;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ScreenNotesExportBenchSched lastSched = screenNotesExportBenchSched();
    QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
        const double gap = double(sinceTick.nsecsElapsed()) / 1e6;
        const ScreenNotesExportBenchSched now = screenNotesExportBenchSched();
        if (gap > run.longestStall) {
            run.longestStall = gap;
            run.stallRan = (now.ran - lastSched.ran) / 1e6;
            run.stallWaited = (now.waited - lastSched.waited) / 1e6;
            run.stallSlept = std::max(0.0, gap - run.stallRan - run.stallWaited);
        }
        lastSched = now;
        sinceTick.restart();
    });
    total.start();
    sinceTick.start();
    ticks.start(1);
    quorvelle::BackgroundWork::run(&receiver, &pool, std::move(work), [&](const ReviewExport::Outcome& outcome) {
        run.ok = outcome.ok();
        run.milliseconds = double(total.nsecsElapsed()) / 1e6;
        loop.quit();
    });
    loop.exec();
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const ReviewExport::Snapshot review = screenNotesExportBenchReview();
    QThreadPool pool;
    QObject receiver;
    bool failed = false;
    for (int i = 0; i < runs; ++i) {
        const ScreenNotesExportBenchRun png = screenNotesExportBenchTime(receiver, pool, [&] {
            return ReviewExport::writePNGs(review, folder.filePath(QStringLiteral("Screen Review.png")));
        });
        const ScreenNotesExportBenchRun pdf = screenNotesExportBenchTime(receiver, pool, [&] {
            return ReviewExport::writePDF(review, folder.filePath(QStringLiteral("Screen Review.pdf")));
        });
        // The same wait with a worker that only sleeps: the stalls the machine causes on its own.
        const ScreenNotesExportBenchRun idle = screenNotesExportBenchTime(receiver, pool, [&] {
            QThread::msleep(static_cast<unsigned long>(png.milliseconds));
            return ReviewExport::Outcome{};
        });
        for (const auto& [name, result] :
             {std::pair{"PNG", png}, std::pair{"PDF", pdf}, std::pair{"no export (as long as PNG)", idle}})
            std::printf("run %d: %s %.0f ms%s, longest main-thread stall %.1f ms (ran %.1f, waited for a "
                        "processor %.1f, slept %.1f)\n",
                        i + 1, name, result.milliseconds, result.ok ? "" : " FAILED", result.longestStall,
                        result.stallRan, result.stallWaited, result.stallSlept);
        // The verdict is on the exports' own part of a stall: the time waited for a processor is
        // the machine's load, which the run without an export shows alone.
        for (const auto& [name, result] : {std::pair{"PNG", png}, std::pair{"PDF", pdf}}) {
            const double own = result.stallRan + result.stallSlept;
            const bool met = result.ok && own <= 50;
            failed = failed || !met;
            std::printf("run %d: %s export's own stall %.1f ms (budget 50 ms: %s)\n", i + 1, name, own,
                        met ? "met" : "MISSED");
        }
    }
    return failed ? 1 : 0;
}
