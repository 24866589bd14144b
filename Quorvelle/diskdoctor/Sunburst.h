#pragma once

#include "DiskDoctor.h"

#include <PellandrineCore/disk/DiskItem.h>
#include <PellandrineCore/disk/SunburstArc.h>
#include <PellandrineCore/disk/SunburstGeometry.h>

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>
#include <QtQuick/QSGGeometry>

#include <memory>
#include <optional>
#include <vector>

namespace quorvelle {

// The size chart of the folder at the end of the Disk Doctor model's path: up to four rings of
// arcs around a hole, drawn as one scene-graph geometry whatever the number of arcs. The layout is
// made once per root; a change of the hovered id only moves the emphasis, and a new root moves the
// arcs that stay to their new spans and rings while the others scale and fade in or out. Both move
// on the springs handed in from Motion. The centre label is the host's: it reads `labelName`,
// `labelSize` and `labelFileCount`.
//
// The pointer goes back to the model: hovering sets its hovered id (only on a change), a click on
// an arc opens that item, and a click in the hole asks the host to go up.
class Sunburst : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvelle::DiskDoctor* doctor READ doctor WRITE setDoctor NOTIFY doctorChanged)
    // Motion's springs (objects with `spring`, `damping` and `epsilon`): the hover emphasis and the
    // moves between roots. Without them every change is shown at once.
    Q_PROPERTY(QObject* hoverSpring READ hoverSpring WRITE setHoverSpring NOTIFY springsChanged)
    Q_PROPERTY(QObject* pathSpring READ pathSpring WRITE setPathSpring NOTIFY springsChanged)
    // The eight palette colours in order, then gray.
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY colorsChanged)
    Q_PROPERTY(qreal holeRadius READ holeRadius NOTIFY geometryMeasured)
    Q_PROPERTY(QString labelName READ labelName NOTIFY labelChanged)
    Q_PROPERTY(double labelSize READ labelSize NOTIFY labelChanged)
    Q_PROPERTY(double labelFileCount READ labelFileCount NOTIFY labelChanged)
    Q_PROPERTY(int arcCount READ arcCount NOTIFY layoutChanged)
    Q_PROPERTY(bool isMoving READ isMoving NOTIFY isMovingChanged)
public:
    // How one arc is drawn in a frame.
    struct ArcLook {
        // Drawn angles in radians, y-down, -pi/2 at twelve o'clock.
        double from = 0;
        double to = 0;
        double inner = 0;
        double outer = 0;
        // About the chart's centre.
        double scale = 1;
        QColor color;
        double brightening = 0;
        double alpha = 1;
    };

    explicit Sunburst(QQuickItem* parent = nullptr);
    ~Sunburst() override;

    [[nodiscard]] DiskDoctor* doctor() const { return m_doctor; }
    void setDoctor(DiskDoctor* doctor);
    [[nodiscard]] QObject* hoverSpring() const { return m_hoverSpringSource; }
    void setHoverSpring(QObject* spring);
    [[nodiscard]] QObject* pathSpring() const { return m_pathSpringSource; }
    void setPathSpring(QObject* spring);
    [[nodiscard]] QVariantList colors() const { return m_colorList; }
    void setColors(const QVariantList& colors);

    [[nodiscard]] qreal holeRadius() const { return m_geometry.holeRadius; }
    [[nodiscard]] QString labelName() const;
    [[nodiscard]] double labelSize() const;
    [[nodiscard]] double labelFileCount() const;
    [[nodiscard]] int arcCount() const { return int(m_layout.size()); }
    [[nodiscard]] bool isMoving() const { return m_isMoving; }

    // How the arc of the item `id` looks now: {opacity, emphasis, presence, start, end, ring}, or
    // nothing when no arc of that item is drawn. For tests and the benchmark.
    Q_INVOKABLE QVariantMap arcLook(const QString& id) const;
    // Lays out `root` (kept until another root comes); the model's path calls it with its last
    // element.
    void showRoot(const pellandrine::DiskItemPtr& root);
    // Builds the whole geometry once as for a frame and returns its vertex count; for the benchmark.
    int buildFrameForMeasure();

    // Moves every spring on by `milliseconds`; driven by the animation clock.
    void advance(int milliseconds);

signals:
    void doctorChanged();
    void springsChanged();
    void colorsChanged();
    void geometryMeasured();
    void labelChanged();
    void layoutChanged();
    void isMovingChanged();
    // A click in the hole.
    void goUpRequested();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct SpringValue {
        double value = 0;
        double velocity = 0;
        double target = 0;
        // Returns whether it still moves.
        bool step(double spring, double damping, double epsilon);
        void snap(double to) { value = target = to; velocity = 0; }
    };
    struct ArcState {
        pellandrine::DiskItemPtr item;
        pellandrine::SunburstColor color;
        SpringValue start;
        SpringValue end;
        SpringValue ring;
        SpringValue presence;
        SpringValue emphasis;
        SpringValue opacity;
        bool leaving = false;
    };
    struct SpringParameters {
        double spring = 0;
        double damping = 0;
        double epsilon = 0.001;
        bool animates = false;
    };
    class Ticker;

    // How every drawn arc looks now.
    [[nodiscard]] std::vector<ArcLook> looks() const;

    void rootMayHaveChanged();
    void applyEmphasis();
    void updateLabel();
    void pointerAt(const QPointF& position);
    void startMoving();
    [[nodiscard]] SpringParameters parameters(QObject* source) const;
    [[nodiscard]] QColor colorOf(pellandrine::SunburstColor color) const;

    QPointer<DiskDoctor> m_doctor;
    QPointer<QObject> m_hoverSpringSource;
    QPointer<QObject> m_pathSpringSource;
    QVariantList m_colorList;
    std::vector<QColor> m_colors;
    pellandrine::SunburstGeometry m_geometry;

    pellandrine::DiskItemPtr m_root;
    std::vector<pellandrine::SunburstArc> m_layout;
    // Drawn in this order: arcs on their way out first, then the layout's arcs in list order.
    std::vector<ArcState> m_states;
    std::optional<int> m_emphasised;
    pellandrine::DiskItemPtr m_labelItem;
    bool m_isMoving = false;
    int m_pendingMilliseconds = 0;
    QPointF m_pressPosition;
    bool m_pressed = false;
    std::unique_ptr<Ticker> m_ticker;
    // The last frame's geometry, kept for the next one's.
    std::vector<QSGGeometry::ColoredPoint2D> m_vertices;
    std::vector<quint32> m_indices;
};

} // namespace quorvelle
