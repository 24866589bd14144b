#include "QRCodeItem.h"

#include "QRCodeImage.h"

#include <QtGui/QPainter>

namespace quorvelle {

QRCodeItem::QRCodeItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
    setSmooth(false);
}

void QRCodeItem::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
    remake();
}

void QRCodeItem::setPoints(int points)
{
    if (m_points == points)
        return;
    m_points = points;
    emit pointsChanged();
    remake();
}

void QRCodeItem::remake()
{
    const bool had = hasCode();
    const auto image = QRCodeImage::make(m_text, m_points);
    if (!m_text.isEmpty())
        ++m_imagesMade;
    m_image = image.value_or(QImage());
    const QSizeF size = hasCode() ? m_image.deviceIndependentSize() : QSizeF();
    setImplicitSize(size.width(), size.height());
    if (had || hasCode())
        emit codeChanged();
    update();
}

void QRCodeItem::paint(QPainter* painter)
{
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(QRectF(0, 0, width(), height()), m_image);
}

} // namespace quorvelle
