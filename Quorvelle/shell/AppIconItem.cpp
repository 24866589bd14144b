/*
 * Draws one application's icon scaled to the item, or a symbol glyph on a tinted tile when the
 * provider has no icon for the id. The setters and componentComplete feed updateFallback, which
 * finds the provider through the QML engine and keeps its choice in m_showsFallbackSymbol; paint
 * only reads that flag. A new id or symbol therefore has to pass through updateFallback, while a
 * new colour needs just a repaint.
 */
#include "AppIconItem.h"

#include "IconImageProvider.h"
#include "SymbolTable.h"

#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

namespace quorvelle {

AppIconItem::AppIconItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AppIconItem::setDesktopID(const QString& desktopID)
{
    if (desktopID == m_desktopID)
        return;
    m_desktopID = desktopID;
    emit desktopIDChanged();
    updateFallback();
    // Still needed after updateFallback, which returns without a repaint when the choice stays the
    // same although the icon itself differs.
    update();
}

void AppIconItem::setFallbackSymbol(const QString& symbol)
{
    if (symbol == m_fallbackSymbol)
        return;
    m_fallbackSymbol = symbol;
    emit fallbackChanged();
    updateFallback();
    update();
}

void AppIconItem::setFallbackColor(const QColor& color)
{
    if (color == m_fallbackColor)
        return;
    m_fallbackColor = color;
    emit fallbackChanged();
    update();
}

void AppIconItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    updateFallback();
}

// Decided here, on the main thread where the icon table lives, not while painting.
void AppIconItem::updateFallback()
{
    QQmlEngine* engine = qmlEngine(this);
    auto* provider
        = engine ? dynamic_cast<IconImageProvider*>(engine->imageProvider(IconImageProvider::appProviderId)) : nullptr;
    // With no provider or an empty symbol the flag is false, so paint takes the icon path.
    const bool fallback = provider && !m_fallbackSymbol.isEmpty() && !provider->hasApplicationIcon(m_desktopID);
    if (fallback == m_showsFallbackSymbol)
        return;
    m_showsFallbackSymbol = fallback;
    emit showsFallbackSymbolChanged();
    update();
}

void AppIconItem::paint(QPainter* painter)
{
    QQmlEngine* engine = qmlEngine(this);
    auto* provider
        = engine ? dynamic_cast<IconImageProvider*>(engine->imageProvider(IconImageProvider::appProviderId)) : nullptr;
    if (!provider)
        return;
    if (m_showsFallbackSymbol) {
        paintFallbackSymbol(painter);
        return;
    }
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The pixmap is requested in device pixels: a 32 by 32 item at ratio 1.5 asks for 48 by 48,
    // which is then drawn back into 32 by 32 logical units.
    const QSize pixels = (size() * ratio).toSize();
    if (pixels.isEmpty())
        return;
    const QPixmap pixmap = provider->pixmap(m_desktopID, pixels);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(QRectF(QPointF(0, 0), size()), pixmap, QRectF(pixmap.rect()));
}

void AppIconItem::paintFallbackSymbol(QPainter* painter)
{
    const QRectF square(QPointF(0, 0), size());
    const double side = qMin(square.width(), square.height());
    if (side <= 0)
        return;
    // The largest centred square: a 60 by 40 item gives side 40, from x 10 to 50.
    const QRectF tile(square.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    painter->setRenderHint(QPainter::Antialiasing);
    QColor fill = m_fallbackColor;
    fill.setAlphaF(0.18f);
    QColor rim = m_fallbackColor;
    rim.setAlphaF(0.35f);
    painter->setPen(QPen(rim, qMax(1.0, side / 30)));
    painter->setBrush(fill);
    const double radius = side * 0.26;
    painter->drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    QFont font(SymbolTable::fontFamily());
    // QFont needs a pixel size above zero, and a tiny side would round to 0; side 50 gives 31.
    font.setPixelSize(qMax(1, qRound(side * 0.62)));
    painter->setFont(font);
    painter->setPen(m_fallbackColor);
    painter->drawText(tile, Qt::AlignCenter, SymbolTable().glyph(m_fallbackSymbol));
}

} // namespace quorvelle
