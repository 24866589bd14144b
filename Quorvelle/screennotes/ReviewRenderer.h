#pragma once

#include <PellandrineCore/screennotes/ScreenReview.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>

class QPainter;

namespace quorvelle {

// Draws the marks of Screen Notes with QPainter: the numbered pin badge, the highlight box, a
// capture with all its marks, and the light page of a review's PDF. The window's canvas, the image
// export and the PDF all draw through here, so a mark looks the same in each. Sizes are in the
// painter's units: pixels on an image, points on a PDF page.
class ReviewRenderer {
public:
    struct PinBadge {
        int number = 0;
        // The diameter.
        double size = 26;
        bool isSelected = false;
    };
    struct HighlightBox {
        QRectF rect;
        double lineWidth = 2.5;
    };
    struct AnnotatedCapture {
        QImage image;
        pellandrine::ReviewPage page;
        // Numbers the pins, across all its pages.
        pellandrine::ScreenReview review;
        double pinSize = 26;
    };
    struct ReviewPDFPage {
        QString title;
        QImage image;
        pellandrine::ReviewPage page;
        pellandrine::ScreenReview review;
    };

    static constexpr double pdfPageWidth = 842;
    static constexpr double pdfPadding = 40;
    static constexpr double pdfPinSize = 20;

    // The Screen Notes colour, also the tint of its bar tile.
    [[nodiscard]] static QColor pinColor();

    // The badge centred on `centre`.
    static void draw(QPainter& painter, const PinBadge& badge, QPointF centre);
    static void draw(QPainter& painter, const HighlightBox& box);
    // The capture fitted into `frame` at its own aspect ratio, centred, with its highlights and
    // then its pins over it. Returns where the picture went.
    static QRectF draw(QPainter& painter, const AnnotatedCapture& capture, const QRectF& frame);
    // The page from (0, 0), pdfPageWidth wide and pdfPageHeight(page) tall, on white.
    static void draw(QPainter& painter, const ReviewPDFPage& page);

    // How tall a PDF page is for its content.
    [[nodiscard]] static double pdfPageHeight(const ReviewPDFPage& page);
    // The badge size of an image export: 2.4 % of the capture's width, at least 28 pixels.
    [[nodiscard]] static double exportPinSize(int captureWidth);
    // The capture with its marks at the capture's full pixel size, as the image export writes it.
    [[nodiscard]] static QImage annotatedImage(const QImage& capture, const pellandrine::ReviewPage& page,
                                               const pellandrine::ScreenReview& review);
    // A PDF page drawn on an image, `scale` pixels per point.
    [[nodiscard]] static QImage pdfPageImage(const ReviewPDFPage& page, double scale);
};

} // namespace quorvelle
