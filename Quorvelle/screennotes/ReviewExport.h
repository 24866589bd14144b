#pragma once

#include <PellandrineCore/screennotes/ScreenReview.h>

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUuid>
#include <QtGui/QImage>

namespace quorvelle {

// Writes a review out as files: one PNG per capture, or one PDF with a page per capture. It works
// on a copy of the review and its pictures, so a worker thread can render and write while the
// window goes on (QImage and QPdfWriter painting need no GUI thread). Every file is written whole
// or not at all, and a file that was not written is reported, never passed over.
class ReviewExport {
public:
    struct Snapshot {
        pellandrine::ScreenReview review;
        QHash<QUuid, QImage> images;
        QString title;
    };
    struct Outcome {
        QStringList written;
        // Empty when everything asked for was written.
        QString error;
        [[nodiscard]] bool ok() const { return error.isEmpty(); }
    };

    // The files the images go to for `chosen`: with one page the chosen name itself, with more
    // "<base> <i>.png" beside it, i counting every page from 1.
    [[nodiscard]] static QStringList pngTargets(const QString& chosen, int pageCount);
    // Those of the targets that already exist, which the user has to agree to replace.
    [[nodiscard]] static QStringList existingPngTargets(const QString& chosen, int pageCount);
    // The save dialog's note when each capture becomes its own image; empty for one page.
    [[nodiscard]] static QString pngMessage(int pageCount);
    // The picture as PNG bytes; empty when it cannot be encoded.
    [[nodiscard]] static QByteArray pngBytes(const QImage& image);
    // Whether a PDF would have a page: a review without any picture has nothing to show.
    [[nodiscard]] static bool hasImage(const Snapshot& snapshot);

    // Each page with a picture as a PNG at the capture's pixel size; pages without one are left
    // out and keep their number free.
    [[nodiscard]] static Outcome writePNGs(const Snapshot& snapshot, const QString& chosen);
    // One PDF page per page with a picture, 842 points wide and as tall as its content.
    [[nodiscard]] static Outcome writePDF(const Snapshot& snapshot, const QString& path);
};

} // namespace quorvelle
