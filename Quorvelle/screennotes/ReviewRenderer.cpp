/*
 * Paints numbered badges, tinted boxes, annotated captures and PDF pages through a QPainter, the
 * larger drawings calling the smaller ones. A PDF page is first measured into a layout, and both
 * its height and its drawing come from that same measuring, so they agree for the same input.
 * Badge numbers are asked of the review, not taken from a pin's position on its page. Each drawing
 * puts the painter's state back when it is done, so pen, font and clip don't leak into the next
 * one. The two functions that return images set up a painter of their own and end it before
 * handing the image over.
 */
#include "ReviewRenderer.h"

#include <QtCore/QList>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>
#include <QtGui/QRadialGradient>

#include <algorithm>
#include <cmath>

namespace quorvelle {

using pellandrine::ReviewPage;
using pellandrine::ReviewPin;
using pellandrine::ScreenReview;

namespace {

constexpr double kReviewRendererSpacing = 16;
// The gap between a badge and the text to its right; rows are kept apart by the spacing above.
constexpr double kReviewRendererRowSpacing = 10;
// Measuring and drawing must use the same flags, or a note would wrap differently from the room
// left for it.
constexpr int kReviewRendererTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QFont reviewRendererFont(double pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    // QFont refuses a pixel size of zero or less, hence the floor of 1.
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setWeight(weight);
    return font;
}

QFont reviewRendererBadgeFont(double size)
{
    // Half the diameter: a badge of 20 gets digits of 10 pixels, one of 28 digits of 14.
    return reviewRendererFont(size * 0.5, QFont::Bold);
}

// Where everything of a PDF page goes, measured once for both its height and its drawing.
struct ReviewRendererPdfLayout {
    struct Row {
        QPointF badgeCentre;
        QRectF textRect;
        QString text;
        int number = 0;
    };

    QRectF titleRect;
    QRectF imageRect;
    // Stays null when the page has pins; the drawing tests for that.
    QRectF emptyRect;
    QList<Row> rows;
    double height = 0;

    // Runs down the page with `y` as the lower edge of what is placed so far; each block adds its
    // own gap before itself.
    explicit ReviewRendererPdfLayout(const ReviewRenderer::ReviewPDFPage& page)
    {
        const double left = ReviewRenderer::pdfPadding;
        const double width = ReviewRenderer::pdfPageWidth - 2 * ReviewRenderer::pdfPadding;
        double y = ReviewRenderer::pdfPadding;
        const QFontMetricsF title(reviewRendererFont(13, QFont::DemiBold));
        titleRect = QRectF(left, y, width, title.height());
        y = titleRect.bottom() + kReviewRendererSpacing;

        const QSizeF pixels = page.image.size();
        // A picture without width gets no height, which avoids a division by zero and makes the
        // drawing skip it. Otherwise the width is 842 - 2 x 40 = 762, so a capture of 1524 x 1000
        // becomes 500 tall.
        const double imageHeight = pixels.width() > 0 ? width * pixels.height() / pixels.width() : 0;
        imageRect = QRectF(left, y, width, imageHeight);
        y = imageRect.bottom();

        if (page.page.pins.isEmpty()) {
            const QFontMetricsF empty(reviewRendererFont(12));
            emptyRect = QRectF(left, y + kReviewRendererSpacing, width, empty.height());
            y = emptyRect.bottom();
        }
        const QFontMetricsF note(reviewRendererFont(13));
        const QFontMetricsF badge(reviewRendererBadgeFont(ReviewRenderer::pdfPinSize));
        const double size = ReviewRenderer::pdfPinSize;
        // With a badge of 20 the text starts at 40 + 20 + 10 = 70 and is 762 - 30 = 732 wide.
        const double textLeft = left + size + kReviewRendererRowSpacing;
        const double textWidth = width - size - kReviewRendererRowSpacing;
        for (const ReviewPin& pin : page.page.pins) {
            y += kReviewRendererSpacing;
            Row row;
            // A pin the review doesn't know gets the number 0.
            row.number = page.review.number(pin.id).value_or(0);
            // Only an empty note is replaced; one of spaces or line breaks is shown as it is.
            row.text = pin.text.isEmpty() ? QStringLiteral("(no text)") : pin.text;
            // The huge height leaves only the width to limit the text, so the result tells how
            // tall the wrapped note is.
            const QRectF measured
                = note.boundingRect(QRectF(0, 0, textWidth, 1e6), kReviewRendererTextFlags, row.text);
            // The badge's number and the note's first line share a baseline.
            const double baseline = note.ascent();
            // Where the digits' baseline falls when their line is centred in the badge: for a size
            // of 20, an ascent of 9 and a descent of 3 it is 10 + 3 = 13 below the badge's top.
            const double badgeBaseline = size / 2 + (badge.ascent() - badge.descent()) / 2;
            double textTop = 0;
            double badgeTop = baseline - badgeBaseline;
            // A badge whose baseline lies deeper than the note's would stick out above the row, so
            // the text moves down instead: with baselines of 12 and 13, badgeTop is -1 and becomes
            // 0, and textTop becomes 1.
            if (badgeTop < 0) {
                textTop -= badgeTop;
                badgeTop = 0;
            }
            // At least one line tall, even if the text measures less.
            const double textHeight = std::max(measured.height(), note.height());
            row.textRect = QRectF(textLeft, y + textTop, textWidth, textHeight);
            row.badgeCentre = QPointF(left + size / 2, y + badgeTop + size / 2);
            // The row ends at the lower of text and badge, so a one-line note can't let the next
            // badge overlap this one.
            y += std::max(textTop + textHeight, badgeTop + size);
            rows.append(row);
        }
        height = y + ReviewRenderer::pdfPadding;
    }
};

} // namespace

QColor ReviewRenderer::pinColor()
{
    static const QColor color = QColor::fromRgbF(1.0f, 0.32f, 0.24f, 1.0f);
    return color;
}

// Painted from back to front: shadow, disc, ring, number.
void ReviewRenderer::draw(QPainter& painter, const PinBadge& badge, QPointF centre)
{
    const double size = badge.size;
    const double radius = size / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // The shadow: black at 35 % blurred over size x 0.12, a little below.
    const double blur = size * 0.12;
    const QPointF shadowCentre = centre + QPointF(0, size * 0.04);
    if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf) {
        // The PDF writer drops a gradient's transparency, which turns the soft shadow into a hard
        // black ring; rings of flat translucent black fade out just as well there.
        constexpr int steps = 6;
        // Integer division gives 14 for each disc. The discs overlap, so the middle builds up to
        // about 29 % black while the edge gets a single faint layer.
        const int alpha = 89 / steps;
        for (int step = 0; step < steps; ++step) {
            // The radii are spread evenly about the badge's edge: for a size of 20 (radius 10,
            // blur 2.4) they run from 8 to 12.
            const double r = radius - blur + 2 * blur * (step + 0.5) / steps;
            painter.setBrush(QColor(0, 0, 0, alpha));
            painter.drawEllipse(shadowCentre, r, r);
        }
    } else {
        QRadialGradient shadow(shadowCentre, radius + blur);
        // The share of the gradient that stays fully dark before it fades: 7.6 / 12.4, about 0.61,
        // for a size of 20.
        const double inner = std::clamp((radius - blur) / (radius + blur), 0.0, 1.0);
        shadow.setColorAt(0, QColor(0, 0, 0, 89));
        shadow.setColorAt(inner, QColor(0, 0, 0, 89));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        painter.setBrush(shadow);
        painter.drawEllipse(shadowCentre, radius + blur, radius + blur);
    }

    painter.setBrush(pinColor());
    painter.drawEllipse(centre, radius, radius);

    // The white ring lies inside the circle's edge.
    const double ring = size * (badge.isSelected ? 0.14 : 0.08);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, ring));
    // A pen is centred on its path, so the path moves in by half the ring: at size 20 the ring is
    // 1.6 wide, its path has radius 9.2 and its outer edge lands on 10.
    painter.drawEllipse(centre, radius - ring / 2, radius - ring / 2);

    painter.setPen(Qt::white);
    painter.setFont(reviewRendererBadgeFont(size));
    // Centring in the badge's square is what the PDF layout assumes when it works out the number's
    // baseline.
    painter.drawText(QRectF(centre.x() - radius, centre.y() - radius, size, size), Qt::AlignCenter,
                     QString::number(badge.number));
    painter.restore();
}

void ReviewRenderer::draw(QPainter& painter, const HighlightBox& box)
{
    const double line = box.lineWidth;
    const double radius = line * 1.5;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = pinColor();
    fill.setAlphaF(0.12f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box.rect, radius, radius);
    // The outline is drawn inside the box's edge.
    const QRectF inside = box.rect.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    // A box no thicker than the line has no room for an outline and shows only its fill.
    if (inside.width() > 0 && inside.height() > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(pinColor(), line));
        // Less half the line, so that the stroke's outer edge follows the fill's corner: a line of
        // 2 has a fill radius of 3 and a path radius of 2.
        const double insideRadius = std::max(0.0, radius - line / 2);
        painter.drawRoundedRect(inside, insideRadius, insideRadius);
    }
    painter.restore();
}

QRectF ReviewRenderer::draw(QPainter& painter, const AnnotatedCapture& capture, const QRectF& frame)
{
    const QSizeF pixels = capture.image.size();
    if (pixels.isEmpty() || frame.isEmpty())
        return {};
    // This enlarges as well as shrinks: 1000 x 500 in a frame of 762 x 762 becomes 762 x 381, with
    // 190.5 free above and below.
    const QSizeF fitted = pixels.scaled(frame.size(), Qt::KeepAspectRatio);
    const QRectF area(frame.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, capture.image);
    painter.restore();

    // Marks scale with the drawn picture, never with its pixels; their sizes only with pinSize.
    for (const pellandrine::NormalizedRect& highlight : capture.page.highlights)
        draw(painter, HighlightBox{highlight.rect(fitted).translated(area.topLeft()), capture.pinSize * 0.1});
    // Points are worked out within the fitted picture, so its top left corner is added to reach
    // the painter's coordinates.
    for (const ReviewPin& pin : capture.page.pins) {
        draw(painter, PinBadge{capture.review.number(pin.id).value_or(0), capture.pinSize, false},
             area.topLeft() + pin.point.point(fitted));
    }
    return area;
}

double ReviewRenderer::pdfPageHeight(const ReviewPDFPage& page)
{
    return ReviewRendererPdfLayout(page).height;
}

void ReviewRenderer::draw(QPainter& painter, const ReviewPDFPage& page)
{
    const ReviewRendererPdfLayout layout(page);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(0, 0, pdfPageWidth, layout.height), Qt::white);

    // Fonts here and below must match those the layout measured with.
    painter.setFont(reviewRendererFont(13, QFont::DemiBold));
    painter.setPen(QColor(0, 0, 0, 153));
    painter.drawText(layout.titleRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, page.title);

    if (!layout.imageRect.isEmpty()) {
        QPainterPath clip;
        clip.addRoundedRect(layout.imageRect, 6, 6);
        // A save of its own, so that the clip ends before the border and the notes. Until then it
        // also cuts off badges that reach past the picture's edge.
        painter.save();
        painter.setClipPath(clip);
        draw(painter, AnnotatedCapture{page.image, page.page, page.review, pdfPinSize}, layout.imageRect);
        painter.restore();
        // The border lies inside the rounded shape.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0, 0, 0, 38), 1));
        painter.drawRoundedRect(layout.imageRect.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);
    }

    if (!layout.emptyRect.isNull()) {
        painter.setFont(reviewRendererFont(12));
        painter.setPen(QColor(0, 0, 0, 128));
        painter.drawText(layout.emptyRect, kReviewRendererTextFlags, QStringLiteral("No notes on this capture."));
    }
    for (const ReviewRendererPdfLayout::Row& row : layout.rows) {
        draw(painter, PinBadge{row.number, pdfPinSize, false}, row.badgeCentre);
        painter.setFont(reviewRendererFont(13));
        painter.setPen(Qt::black);
        painter.drawText(row.textRect, kReviewRendererTextFlags, row.text);
    }
    painter.restore();
}

double ReviewRenderer::exportPinSize(int captureWidth)
{
    // A capture 2000 wide gets 48; one 1000 wide would get 24 and is raised to 28.
    return std::max(captureWidth * 0.024, 28.0);
}

QImage ReviewRenderer::annotatedImage(const QImage& capture, const ReviewPage& page, const ScreenReview& review)
{
    if (capture.isNull())
        return {};
    QImage image(capture.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The frame is the capture's own size, so the picture is drawn one to one.
    draw(painter, AnnotatedCapture{capture, page, review, exportPinSize(capture.width())}, QRectF(image.rect()));
    painter.end();
    return image;
}

QImage ReviewRenderer::pdfPageImage(const ReviewPDFPage& page, double scale)
{
    const double height = pdfPageHeight(page);
    // Rounded up so that a last part of a pixel isn't cut off: 500.4 points at a scale of 1.5 are
    // 750.6 pixels and get 751.
    QImage image(QSize(int(std::ceil(pdfPageWidth * scale)), int(std::ceil(height * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The layout stays in points; only the painter turns them into pixels.
    painter.scale(scale, scale);
    draw(painter, page);
    painter.end();
    return image;
}

} // namespace quorvelle
