/*
 * Paints a numbered badge at the item's centre through ReviewRenderer; a changed property signals
 * and repaints, and a changed size also refits the item.
 */
#include "PinBadgeItem.h"

#include "ReviewRenderer.h"

#include <QtGui/QPainter>

namespace quorvelle {

PinBadgeItem::PinBadgeItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    fitSize();
}

void PinBadgeItem::fitSize()
{
    // Room for the shadow's blur (size x 0.12) and its drop (size x 0.04) on every side.
    const double side = m_size * 1.4;
    // A badge of 26 asks for 36.4, which leaves 5.2 on each side. Only the implicit size is set,
    // so a width or height given in QML still wins.
    setImplicitSize(side, side);
}

void PinBadgeItem::setNumber(int number)
{
    if (number == m_number)
        return;
    m_number = number;
    emit numberChanged();
    update();
}

void PinBadgeItem::setBadgeSize(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    fitSize();
    emit sizeChanged();
    update();
}

void PinBadgeItem::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    emit isSelectedChanged();
    update();
}

void PinBadgeItem::paint(QPainter* painter)
{
    ReviewRenderer::draw(*painter, ReviewRenderer::PinBadge{m_number, m_size, m_selected},
                         QPointF(width() / 2, height() / 2));
}

} // namespace quorvelle
