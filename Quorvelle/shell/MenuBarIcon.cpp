/*
 * Draws a status label as an icon by turning its symbol and optional count into one vector path,
 * which is then outlined and filled. Text is placed by the bounds of its drawn shape rather than
 * by font metrics. The multi-size icon is built by running the whole drawing once per size, so
 * rim, margins and digits are fitted to each.
 */
#include "MenuBarIcon.h"

#include "dock/kit/SymbolTable.h"

#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

namespace quorvelle {

namespace {

// A text as a path whose bounding box sits at `box`'s left edge, centred vertically in it.
QPainterPath textPath(const QString& text, const QFont& font, const QRectF& box)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    // The text was laid out with its baseline at y = 0, so its bounds do not start at the origin;
    // the shift subtracts them to land on the box.
    path.translate(box.left() - bounds.left(), box.center().y() - bounds.center().y());
    return path;
}

} // namespace

MenuBarIcon::Ink MenuBarIcon::inkFor(const QPalette& palette)
{
    // Lightness runs from 0 to 255, and exactly 128 already counts as a light tray.
    return palette.color(QPalette::Window).lightness() >= 128 ? Ink::dark : Ink::light;
}

QImage MenuBarIcon::render(const pellandrine::MenuBarLabel& label, int size, Ink ink)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // The dark rim, and the room it needs at the picture's edges.
    const double rim = qMax(0.75, size / 32.0);
    // The rim stays 0.75 up to size 24 and then grows, reaching 2 at size 64, where the margin is
    // 3.
    const double margin = rim + 1;
    QFont symbolFont(SymbolTable::fontFamily());
    QPainterPath drawing;
    const QString glyph = SymbolTable().glyph(label.symbol);
    if (!label.count) {
        // At size 16 the margin is 1.75, so this gives 14.4 - 3.5 = 10.9, rounded to 11 pixels.
        symbolFont.setPixelSize(qRound(size * 0.9 - 2 * margin));
        QPainterPath symbol = textPath(glyph, symbolFont, QRectF(0, 0, size, size));
        // Only the horizontal centring is left to do, as textPath has already centred the symbol
        // vertically.
        symbol.translate((size - symbol.boundingRect().width()) / 2 - symbol.boundingRect().left(), 0);
        drawing = symbol;
    } else {
        symbolFont.setPixelSize(qRound(size * 0.58));
        const QPainterPath symbol = textPath(glyph, symbolFont, QRectF(margin, 0, size, size));
        const double gap = size * 0.04;
        const double countLeft = symbol.boundingRect().right() + gap;
        const QRectF countBox(countLeft, 0, size - margin - countLeft, size);
        QFont countFont;
        countFont.setBold(true);
        countFont.setPixelSize(qRound(size * 0.7));
        // Longer counts get smaller digits rather than running off the picture.
        QPainterPath count = textPath(label.countText(), countFont, countBox);
        // The 4 pixel floor ends the loop even if the count never fits its box.
        while (countFont.pixelSize() > 4 && count.boundingRect().width() > countBox.width()) {
            countFont.setPixelSize(countFont.pixelSize() - 1);
            count = textPath(label.countText(), countFont, countBox);
        }
        drawing = symbol;
        drawing.addPath(count);
    }

    const bool light = ink == Ink::light;
    const QColor rimColor = light ? QColor(0, 0, 0, 140) : QColor(255, 255, 255, 140);
    // The pen is centred on the outline, so twice the rim's width leaves one rim outside it.
    // Filling afterwards covers the inner half; the other order would thin the strokes.
    painter.strokePath(drawing, QPen(rimColor, 2 * rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(drawing, light ? QColor(Qt::white) : QColor(0x1d, 0x1d, 0x1f));
    return image;
}

QIcon MenuBarIcon::icon(const pellandrine::MenuBarLabel& label, Ink ink)
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(render(label, size, ink)));
    return icon;
}

} // namespace quorvelle
