/*
 * Turns a snapshot of a review into PNG files or a single PDF. Both ways render through
 * ReviewRenderer, build the finished bytes in memory and hand them to writeFileAtomically, so a
 * failure while rendering never touches the target. Pages without a picture are skipped but still
 * count in the numbering. The PNG path carries on after a failed page and gathers the errors,
 * while the PDF path gives up at the first one.
 */
#include "ReviewExport.h"

#include "ReviewRenderer.h"
#include "ScreenNotesLog.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <PellandrineCore/store/JSONFileStore.h>
#include <PellandrineCore/store/PathBytes.h>
#include <PellandrineCore/store/PathName.h>

#include <QtCore/QBuffer>
#include <QtCore/QElapsedTimer>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <sys/stat.h>

namespace quorvelle {

namespace {

QString reviewExportSaveError(const QString& path, const QString& reason)
{
    return QStringLiteral("%1: %2").arg(pellandrine::shownName(path), reason);
}

} // namespace

// Only the last suffix is dropped from the chosen name: "Review.v2.png" gives "Review.v2 1.png"
// and "Review.v2 2.png" for two pages, and "Review.v2.png" for one. A relative choice becomes an
// absolute path.
QStringList ReviewExport::pngTargets(const QString& chosen, int pageCount)
{
    const QFileInfo info(chosen);
    const QString folder = info.absolutePath();
    const QString base = info.completeBaseName();
    QStringList targets;
    for (int i = 1; i <= pageCount; ++i) {
        const QString name = pageCount > 1 ? QStringLiteral("%1 %2.png").arg(base).arg(i) : base + QStringLiteral(".png");
        targets << QDir(folder).filePath(name);
    }
    return targets;
}

QStringList ReviewExport::existingPngTargets(const QString& chosen, int pageCount)
{
    QStringList existing;
    for (const QString& target : pngTargets(chosen, pageCount)) {
        // By its bytes: the text of a name that is not UTF-8 names another file.
        struct stat info{};
        // lstat does not follow links, so a link whose target is gone still counts as an existing
        // file.
        if (::lstat(pellandrine::PathBytes::encode(target).constData(), &info) == 0)
            existing << target;
    }
    return existing;
}

QString ReviewExport::pngMessage(int pageCount)
{
    if (pageCount < 2)
        return {};
    return QStringLiteral("Each capture is one image: Screen Review 1.png, Screen Review 2.png, and so on.");
}

bool ReviewExport::hasImage(const Snapshot& snapshot)
{
    for (const pellandrine::ReviewPage& page : snapshot.review.pages) {
        // value() gives a null image for an id that is not in the hash, so a missing picture and a
        // null one count the same.
        if (!snapshot.images.value(page.id).isNull())
            return true;
    }
    return false;
}

QByteArray ReviewExport::pngBytes(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return png;
}

ReviewExport::Outcome ReviewExport::writePNGs(const Snapshot& snapshot, const QString& chosen)
{
    Outcome outcome;
    QElapsedTimer writing;
    writing.start();
    qint64 bytes = 0;
    const QList<pellandrine::ReviewPage>& pages = snapshot.review.pages;
    // Named from all pages, so targets[i] belongs to pages[i] whatever is skipped: of three pages
    // with no picture on the second, files 1 and 3 are written.
    const QStringList targets = pngTargets(chosen, int(pages.size()));
    QStringList failures;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QImage capture = snapshot.images.value(pages[i].id);
        if (capture.isNull())
            continue;
        const QByteArray png = pngBytes(ReviewRenderer::annotatedImage(capture, pages[i], snapshot.review));
        if (png.isEmpty()) {
            failures << reviewExportSaveError(targets[i], QStringLiteral("the image could not be encoded"));
            continue;
        }
        if (const auto error = pellandrine::writeFileAtomically(targets[i], png, pellandrine::userFileMode())) {
            failures << error->describe();
            continue;
        }
        outcome.written << targets[i];
        bytes += png.size();
    }
    // Both lists can be filled when some pages failed. With no failures the joined text is empty,
    // which is what ok() tests, so a review without pictures ends as ok with nothing written.
    outcome.error = failures.join(QStringLiteral("; "));
    qCDebug(lcScreenNotes) << "PNG export:" << outcome.written.size() << "of" << pages.size() << "pages," << bytes
                           << "bytes," << failures.size() << "failed," << writing.elapsed() << "ms";
    return outcome;
}

ReviewExport::Outcome ReviewExport::writePDF(const Snapshot& snapshot, const QString& path)
{
    Outcome outcome;
    // Tested first because the painter is begun only at a page with a picture; with none, no
    // document would be started.
    if (!hasImage(snapshot)) {
        outcome.error = QStringLiteral("the review has no capture");
        return outcome;
    }
    QElapsedTimer writing;
    writing.start();
    QByteArray pdf;
    QBuffer file(&pdf);
    file.open(QIODevice::WriteOnly);
    {
        // The block ends the painter and destroys the writer before the bytes are used below,
        // since a PDF's closing parts are written only when the document ends.
        QPdfWriter writer(&file);
        // One unit is one point, so the page is drawn at the sizes it is laid out in.
        writer.setResolution(72);
        writer.setCreator(QString());
        QPainter painter;
        const QList<pellandrine::ReviewPage>& pages = snapshot.review.pages;
        const qsizetype count = pages.size();
        bool begun = false;
        for (qsizetype i = 0; i < count; ++i) {
            const QImage image = snapshot.images.value(pages[i].id);
            if (image.isNull())
                continue;
            // The caption counts skipped pages too, so it agrees with the number in the PNG's
            // name.
            const ReviewRenderer::ReviewPDFPage page{
                QStringLiteral("%1 · Capture %2 of %3").arg(snapshot.title).arg(i + 1).arg(count), image, pages[i],
                snapshot.review};
            // Each page is as tall as its own content.
            const QPageLayout layout(
                QPageSize(QSizeF(ReviewRenderer::pdfPageWidth, ReviewRenderer::pdfPageHeight(page)),
                          QPageSize::Point, QString(), QPageSize::ExactMatch),
                QPageLayout::Portrait, QMarginsF());
            // The layout has to be set before begin() for the first page and before newPage() for
            // a later one, as it does not alter a page already open. begin() opens the first page
            // itself, so calling newPage() there would leave a blank page in front.
            writer.setPageLayout(layout);
            if (!begun) {
                if (!painter.begin(&writer)) {
                    outcome.error = reviewExportSaveError(path, QStringLiteral("the PDF could not be started"));
                    return outcome;
                }
                begun = true;
            } else {
                writer.newPage();
            }
            ReviewRenderer::draw(painter, page);
        }
        painter.end();
    }
    const auto error = pellandrine::writeFileAtomically(path, pdf, pellandrine::userFileMode());
    qCDebug(lcScreenNotes) << "PDF export:" << snapshot.review.pages.size() << "pages," << pdf.size() << "bytes,"
                           << (error ? "not written," : "written,") << writing.elapsed() << "ms";
    if (error) {
        outcome.error = error->describe();
        return outcome;
    }
    outcome.written << path;
    return outcome;
}

} // namespace quorvelle
