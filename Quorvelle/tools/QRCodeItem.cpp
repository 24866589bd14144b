/*
 * Encodes the text only when it or the side changes, keeping the image so that repaints merely
 * draw it.
 */
#include "QRCodeItem.h"

#include "QRCodeImage.h"

#include <QtGui/QPainter>

namespace quorvelle {

QRCodeItem::QRCodeItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    // Nearest-neighbour all the way, so each module stays a sharp block.
    setAntialiasing(false);
    setSmooth(false);
}

void QRCodeItem::setText(const QVariant& text)
{
    const bool hadText = m_text.isValid() && !m_text.isNull();
    const bool hasText = text.isValid() && !text.isNull();
    // Undefined and null both count as no text; others compare as strings, so 5 and "5" are equal.
    if (hadText == hasText && (!hasText || m_text.toString() == text.toString()))
        return;
    m_text = text;
    emit textChanged();
    remake();
}

void QRCodeItem::setSide(int side)
{
    if (m_side == side)
        return;
    m_side = side;
    emit sideChanged();
    remake();
}

void QRCodeItem::remake()
{
    const bool hasText = m_text.isValid() && !m_text.isNull();
    const auto image = hasText ? QRCodeImage::makeQRImage(m_text.toString(), m_side) : std::nullopt;
    // A refused text leaves a null image, which clears the old code and makes the implicit size
    // zero.
    m_image = image.value_or(QImage());
    // Two pixels make a point: 25 modules at side 26 give 50 pixels, so 25 points.
    setImplicitSize(m_image.width() / 2.0, m_image.height() / 2.0);
    emit imageChanged();
    update();
}

void QRCodeItem::paint(QPainter* painter)
{
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->drawImage(QRectF(0, 0, width(), height()), m_image);
}

} // namespace quorvelle
