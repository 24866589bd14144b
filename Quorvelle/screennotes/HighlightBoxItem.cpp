/*
 * Paints a highlight box by handing ReviewRenderer the item's whole rectangle and the line width;
 * setting an equal width returns early, with neither signal nor repaint.
 */
#include "HighlightBoxItem.h"

#include "ReviewRenderer.h"

#include <QtGui/QPainter>

namespace quorvelle {

HighlightBoxItem::HighlightBoxItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void HighlightBoxItem::setLineWidth(double width)
{
    if (width == m_lineWidth)
        return;
    m_lineWidth = width;
    emit lineWidthChanged();
    update();
}

void HighlightBoxItem::paint(QPainter* painter)
{
    ReviewRenderer::draw(*painter, ReviewRenderer::HighlightBox{QRectF(0, 0, width(), height()), m_lineWidth});
}

} // namespace quorvelle
