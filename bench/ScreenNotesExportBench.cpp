// Exporting a three-page review of 5,120 x 2,880 captures, each with pins and highlights, to PNG
// images and to a PDF, the way the Screen Notes window does: a copy of the review goes to a worker
// and the main loop goes on. Reports each export's time and the longest main-thread stall while it
// ran, measured as the longest gap between turns of a 1 ms timer (budget: 50 ms).
//     build/release/bench/bench_screen_notes_export [runs]
#include "platform/BackgroundWork.h"
#include "screennotes/ReviewExport.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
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

struct ScreenNotesExportBenchRun {
    double milliseconds = 0;
    double longestStall = 0;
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
    QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
        run.longestStall = std::max(run.longestStall, double(sinceTick.nsecsElapsed()) / 1e6);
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
    for (int i = 0; i < runs; ++i) {
        const ScreenNotesExportBenchRun png = screenNotesExportBenchTime(receiver, pool, [&] {
            return ReviewExport::writePNGs(review, folder.filePath(QStringLiteral("Screen Review.png")));
        });
        const ScreenNotesExportBenchRun pdf = screenNotesExportBenchTime(receiver, pool, [&] {
            return ReviewExport::writePDF(review, folder.filePath(QStringLiteral("Screen Review.pdf")));
        });
        std::printf("run %d: PNG %.0f ms (longest main-thread stall %.1f ms)%s, PDF %.0f ms (longest stall %.1f ms)%s\n",
                    i + 1, png.milliseconds, png.longestStall, png.ok ? "" : " FAILED", pdf.milliseconds,
                    pdf.longestStall, pdf.ok ? "" : " FAILED");
    }
    return 0;
}
