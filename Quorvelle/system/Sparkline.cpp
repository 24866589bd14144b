/*
 * Draws a series of numbers as a smoothed line or a filled area. The setters store a property,
 * signal it and ask for a repaint; paint() then rebuilds the whole path from the stored values and
 * the current item size, keeping no geometry between calls.
 */
#include "Sparkline.h"

#include <PellandrineCore/time/SparklineOutline.h>

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace quorvelle {

using pellandrine::SparklineOutline;

Sparkline::Sparkline(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void Sparkline::setValues(const QList<double>& values)
{
    // Assigning an equal list costs no signal and no repaint; the other setters guard in the same
    // way.
    if (m_values == values)
        return;
    m_values = values;
    emit valuesChanged();
    emit outlineChanged();
    update();
}

void Sparkline::setMaximum(double maximum)
{
    if (m_maximum == maximum)
        return;
    m_maximum = maximum;
    emit maximumChanged();
    emit outlineChanged();
    update();
}

void Sparkline::setArea(bool isArea)
{
    if (m_isArea == isArea)
        return;
    m_isArea = isArea;
    emit isAreaChanged();
    // No outlineChanged here: hasOutline() depends on the values and the maximum alone.
    update();
}

void Sparkline::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void Sparkline::setLineWidth(double width)
{
    if (m_lineWidth == width)
        return;
    m_lineWidth = width;
    emit lineWidthChanged();
    update();
}

void Sparkline::setFillOpacity(double opacity)
{
    if (m_fillOpacity == opacity)
        return;
    m_fillOpacity = opacity;
    emit fillOpacityChanged();
    update();
}

bool Sparkline::hasOutline() const
{
    // One value gives no segment to draw, and a maximum of 0 or less gives no scale.
    return m_values.size() >= 2 && m_maximum > 0;
}

void Sparkline::paint(QPainter* painter)
{
    const QRectF rect(0, 0, width(), height());
    const QList<SparklineOutline::Step> steps = SparklineOutline::of(m_values, m_maximum, m_isArea, rect);
    if (steps.isEmpty())
        return;
    QPainterPath path;
    for (const SparklineOutline::Step& step : steps) {
        switch (step.kind) {
        case SparklineOutline::Step::move:
            path.moveTo(step.to);
            break;
        case SparklineOutline::Step::quad:
            path.quadTo(step.control, step.to);
            break;
        case SparklineOutline::Step::line:
            path.lineTo(step.to);
            break;
        case SparklineOutline::Step::close:
            path.closeSubpath();
            break;
        }
    }
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_isArea) {
        // The gradient spans the item's height, not the path's, so a low line gets only the
        // fainter part of the fade.
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        QColor top = m_color;
        // Multiplies the colour's own alpha: a half-transparent colour (0.5) with fill opacity
        // 0.45 starts at 0.225.
        top.setAlphaF(float(m_color.alphaF() * m_fillOpacity));
        QColor bottom = m_color;
        bottom.setAlphaF(0);
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        painter->fillPath(path, gradient);
        return;
    }
    QPen pen(m_color, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter->strokePath(path, pen);
}

} // namespace quorvelle
