/*
 * Draws the shelf's outline with its fill and shadow, and works out the rectangle inside it that
 * content may use. Setters report a change through shapeChanged, which both schedules a repaint
 * and announces the content rectangle. Painting, drawnOutline() and contentRect() all start from
 * outlineRect() and the same fitted flare and radius, so the drawing and the content area stay in
 * step.
 */
#include "NotchShape.h"

#include <PellandrineCore/clipboard/NotchOutline.h>

#include <QtGui/QPainter>
#include <QtQuick/QSGNode>

namespace quorvelle {

NotchShape::NotchShape(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &NotchShape::shapeChanged, this, [this] {
        // Named with its class because NotchShape::update(double&, double) hides the base class's
        // update().
        QQuickPaintedItem::update();
        emit contentRectChanged();
    });
    // Wholly see-through (the shelf's hidden form, the frame its window first shows with) it has
    // nothing to draw, and painting its image then would hold up the shelf's first frame: it is
    // painted once it shows.
    m_seeThrough = opacity() <= 0;
    connect(this, &QQuickItem::opacityChanged, this, [this] {
        const bool seeThrough = opacity() <= 0;
        if (seeThrough == m_seeThrough)
            return;
        m_seeThrough = seeThrough;
        QQuickPaintedItem::update();
    });
}

QSGNode* NotchShape::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data)
{
    if (m_seeThrough) {
        // The old node is this method's to delete when it returns null; otherwise it would leak.
        delete oldNode;
        return nullptr;
    }
    return QQuickPaintedItem::updatePaintNode(oldNode, data);
}

QPainterPath NotchShape::outline(const QRectF& rect, double flare, double bottomRadius)
{
    // fit() may change the flare and radius asked for, so only its values are used below. Where it
    // keeps 14 and 10 for a 200 x 32 rectangle at the origin, the left wall stands at x 14 from y
    // 14 to 22, and the bottom edge spans x 24 to 176.
    const auto fit = pellandrine::NotchOutline::fit(rect.size(), flare, bottomRadius);
    const double f = fit.flare;
    const double r = fit.bottomRadius;
    const double minX = rect.left(), maxX = rect.right(), minY = rect.top(), maxY = rect.bottom();
    QPainterPath path(QPointF(minX, minY));
    path.quadTo(QPointF(minX + f, minY), QPointF(minX + f, minY + f));
    path.lineTo(minX + f, maxY - r);
    path.quadTo(QPointF(minX + f, maxY), QPointF(minX + f + r, maxY));
    path.lineTo(maxX - f - r, maxY);
    path.quadTo(QPointF(maxX - f, maxY), QPointF(maxX - f, maxY - r));
    path.lineTo(maxX - f, minY + f);
    path.quadTo(QPointF(maxX - f, minY), QPointF(maxX, minY));
    path.closeSubpath();
    return path;
}

QRectF NotchShape::contentRect(const QRectF& rect, double flare, double bottomRadius)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return {};
    const auto fit = pellandrine::NotchOutline::fit(rect.size(), flare, bottomRadius);
    // A fitted radius of 10 gives an inset of 3.5. With a flare of 14, a 200 x 32 rectangle at the
    // origin leaves x 17.5 to 182.5 and y 0 to 28.5.
    const double inset = fit.bottomRadius / 4 + 1;
    const double left = rect.left() + fit.flare + inset;
    const double right = rect.right() - fit.flare - inset;
    const double bottom = rect.bottom() - inset;
    if (right <= left || bottom <= rect.top())
        return {};
    return QRectF(QPointF(left, rect.top()), QPointF(right, bottom));
}

QRectF NotchShape::contentRect() const
{
    return contentRect(outlineRect(), m_flare, m_bottomRadius);
}

QPolygonF NotchShape::drawnOutline() const
{
    const QRectF rect = outlineRect();
    if (rect.width() <= 0 || rect.height() <= 0)
        return {};
    return outline(rect, m_flare, m_bottomRadius).toFillPolygon();
}

void NotchShape::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The outline is centred in the item, so a new width shifts the rectangle though the shape is
    // unchanged; a mere move does not.
    if (newGeometry.size() != oldGeometry.size())
        emit contentRectChanged();
}

void NotchShape::setFillColor(const QColor& value)
{
    if (m_fill == value)
        return;
    m_fill = value;
    emit shapeChanged();
}

void NotchShape::update(double& field, double value)
{
    // qFuzzyCompare is relative and of no use against 0; adding 1 to both sides lets fields that
    // are at 0 compare.
    if (qFuzzyCompare(field + 1, value + 1))
        return;
    field = value;
    emit shapeChanged();
}

QRectF NotchShape::outlineRect() const
{
    return { (width() - m_outlineWidth) / 2, 0, m_outlineWidth, m_outlineHeight };
}

void NotchShape::paint(QPainter* painter)
{
    const QRectF rect = outlineRect();
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const QPainterPath path = outline(rect, m_flare, m_bottomRadius);
    painter->setRenderHint(QPainter::Antialiasing);
    // A soft shadow: the outline stroked ever wider at falling opacity, under the fill.
    if (m_shadowOpacity > 0 && m_shadowRadius > 0) {
        painter->save();
        painter->translate(0, m_shadowOffsetY);
        const int steps = std::max(3, int(m_shadowRadius / 2));
        // Half of each stroke falls outside the outline, so the widest reaches shadowRadius. A
        // radius of 12 gives 6 steps: first width 24 at 1/36 of the opacity, last width 4 at 1/6,
        // overlapping to be darkest near the outline.
        for (int i = steps; i >= 1; --i) {
            const double width = 2.0 * m_shadowRadius * i / steps;
            QColor shade(0, 0, 0);
            shade.setAlphaF(float(m_shadowOpacity / steps * (1.0 - double(i - 1) / steps)));
            painter->setPen(QPen(shade, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(path);
        }
        painter->restore();
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_fill);
    painter->drawPath(path);
}

} // namespace quorvelle
