#pragma once

#include <QtGui/QColor>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>
#include <QtQuick/QQuickPaintedItem>

namespace quorvelle {

// The clipboard shelf's outline, filled: as wide as the item along its top edge, flaring outwards
// at the top corners into walls `flare` further in, with quadratic bottom corners of `bottomRadius`.
// The outline is `outlineWidth` x `outlineHeight`, centred at the top of the item; the rest of the
// item is room for the soft shadow (`shadowOpacity`, `shadowRadius`, `shadowOffsetY`) drawn under it.
class NotchShape : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double flare READ flare WRITE setFlare NOTIFY shapeChanged)
    Q_PROPERTY(double bottomRadius READ bottomRadius WRITE setBottomRadius NOTIFY shapeChanged)
    Q_PROPERTY(double outlineWidth READ outlineWidth WRITE setOutlineWidth NOTIFY shapeChanged)
    Q_PROPERTY(double outlineHeight READ outlineHeight WRITE setOutlineHeight NOTIFY shapeChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY shapeChanged)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity WRITE setShadowOpacity NOTIFY shapeChanged)
    Q_PROPERTY(double shadowRadius READ shadowRadius WRITE setShadowRadius NOTIFY shapeChanged)
    Q_PROPERTY(double shadowOffsetY READ shadowOffsetY WRITE setShadowOffsetY NOTIFY shapeChanged)
    // The outline as drawn, in the item's coordinates: where a window without a compositor shows it.
    Q_PROPERTY(QPolygonF drawnOutline READ drawnOutline NOTIFY shapeChanged)
    // Where the shelf's content may draw, in the item's coordinates (see contentRect below).
    Q_PROPERTY(QRectF contentRect READ contentRect NOTIFY contentRectChanged)
public:
    explicit NotchShape(QQuickItem* parent = nullptr);

    // The outline for a rectangle.
    [[nodiscard]] static QPainterPath outline(const QRectF& rect, double flare, double bottomRadius);
    // The rectangle between the walls that lies wholly inside the outline: a clip to it keeps
    // content out of the flares and the bottom corners whatever renderer draws the scene, where a
    // clip to the outline's curves needs a mask the software renderer cannot draw. It stops short
    // of the walls and the bottom by a quarter of the corner's radius (where the corner's curve
    // crosses its diagonal), and by one more point for the curve's anti-aliased edge.
    [[nodiscard]] static QRectF contentRect(const QRectF& rect, double flare, double bottomRadius);
    [[nodiscard]] QRectF contentRect() const;
    [[nodiscard]] QPolygonF drawnOutline() const;

    [[nodiscard]] double flare() const { return m_flare; }
    [[nodiscard]] double bottomRadius() const { return m_bottomRadius; }
    [[nodiscard]] double outlineWidth() const { return m_outlineWidth; }
    [[nodiscard]] double outlineHeight() const { return m_outlineHeight; }
    [[nodiscard]] QColor fillColor() const { return m_fill; }
    [[nodiscard]] double shadowOpacity() const { return m_shadowOpacity; }
    [[nodiscard]] double shadowRadius() const { return m_shadowRadius; }
    [[nodiscard]] double shadowOffsetY() const { return m_shadowOffsetY; }
    void setFlare(double value) { update(m_flare, value); }
    void setBottomRadius(double value) { update(m_bottomRadius, value); }
    void setOutlineWidth(double value) { update(m_outlineWidth, value); }
    void setOutlineHeight(double value) { update(m_outlineHeight, value); }
    void setFillColor(const QColor& value);
    void setShadowOpacity(double value) { update(m_shadowOpacity, value); }
    void setShadowRadius(double value) { update(m_shadowRadius, value); }
    void setShadowOffsetY(double value) { update(m_shadowOffsetY, value); }

    void paint(QPainter* painter) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

signals:
    void shapeChanged();
    void contentRectChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void update(double& field, double value);
    [[nodiscard]] QRectF outlineRect() const;

    double m_flare = 14;
    double m_bottomRadius = 0;
    double m_outlineWidth = 0;
    double m_outlineHeight = 0;
    QColor m_fill = Qt::black;
    double m_shadowOpacity = 0;
    double m_shadowRadius = 0;
    double m_shadowOffsetY = 0;
    bool m_seeThrough = false;
};

} // namespace quorvelle
