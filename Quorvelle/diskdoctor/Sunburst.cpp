/*
 * Draws a folder's contents as rings of arcs, animates them and turns the pointer into hovers and
 * clicks. A path change in the model leads through rootMayHaveChanged() to showRoot(), which lays
 * out the new arcs and matches them by item id with those already drawn. Each drawn arc has
 * springs whose targets are set by showRoot() and applyEmphasis(); the ticker drives advance(),
 * which steps them and asks for a repaint. updatePaintNode() then turns the spring values into a
 * mesh or, with the software renderer, an image. Hit tests use the layout itself, not the moving
 * values.
 */
#include "Sunburst.h"

#include "DiskDoctor.h"

#include <PellandrineCore/disk/SunburstLayout.h>
#include <PellandrineCore/store/PathName.h>

#include <QtCore/QAbstractAnimation>
#include <QtCore/QHash>
#include <QtGui/QHoverEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTransform>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QSGRendererInterface>
#include <QtQuick/QSGTexture>
#include <QtCore/QLineF>
#include <QtQuick/QSGGeometryNode>
#include <QtQuick/QSGVertexColorMaterial>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvelle {

using pellandrine::DiskItem;
using pellandrine::DiskItemPtr;
using pellandrine::SunburstArc;
using pellandrine::SunburstColor;
using pellandrine::SunburstHit;
namespace SunburstLayout = pellandrine::SunburstLayout;

namespace {

// The emphasised arc grows by this much about the centre and brightens by the other.
constexpr double sunburstGrowth = 0.015;
// Added to each colour channel, which runs from 0 to 1.
constexpr double sunburstBrightening = 0.18;
// Arcs that come or go start or end at this scale.
constexpr double sunburstEntryScale = 0.92;
// Angles are fractions of a turn: rest needs a finer measure than the other values.
constexpr double sunburstAngleEpsilon = 1e-5;
// A click is a release this close to its press.
constexpr double sunburstClickSlop = 6;

// Buffers kept by the chart from frame to frame, so a moving chart allocates nothing.
struct SunburstMesh {
    // References to the chart's own buffers, so passing this struct by value still fills those
    // buffers.
    std::vector<QSGGeometry::ColoredPoint2D>& vertices;
    std::vector<quint32>& indices;
};

using SunburstArcLook = Sunburst::ArcLook;

QColor sunburstLift(const QColor& color, double amount)
{
    // Clamped per channel: 0.9 lifted by 0.18 becomes 1.0, not 1.08. The result is opaque;
    // transparency is carried by the arc's alpha.
    return QColor::fromRgbF(float(std::clamp(color.redF() + amount, 0.0, 1.0)),
                            float(std::clamp(color.greenF() + amount, 0.0, 1.0)),
                            float(std::clamp(color.blueF() + amount, 0.0, 1.0)));
}

QColor sunburstMix(const QColor& a, const QColor& b, double t)
{
    // A t of 0 gives a and 1 gives b. Mixing 0.14 of white into a channel of 0.5 gives 0.57.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// One annular sector as a grid of quads: four rings of vertices (the outer two and the inner two
// a device pixel apart, fading to nothing outside) and, on each ring, columns with the same fade
// at both ends, so every edge is smooth without multisampling. The fill runs from a lighter shade
// of the colour at the top of the arc to the colour itself at the bottom.
void sunburstAppendArc(SunburstMesh& mesh, const SunburstArcLook& look, QPointF centre, double feather)
{
    const double thickness = look.outer - look.inner;
    const double sweep = look.to - look.from;
    // Springs can pass their targets, so an arc may briefly have no thickness or sweep; it then
    // adds no vertices.
    if (thickness <= 0 || sweep <= 0 || look.alpha <= 0.001)
        return;
    double radii[4];
    double rowAlpha[4] = {0, 1, 1, 0};
    // The edge fades from feather outside the true radius to feather inside it. That needs a
    // thickness of at least two feathers, or the two fades would cross.
    if (thickness >= 2 * feather) {
        radii[0] = look.inner - feather;
        radii[1] = look.inner + feather;
        radii[2] = look.outer - feather;
        radii[3] = look.outer + feather;
    } else {
        const double middle = (look.inner + look.outer) * 0.5;
        radii[0] = look.inner - feather;
        radii[1] = middle;
        radii[2] = middle;
        radii[3] = look.outer + feather;
        // A thinner arc keeps its full footprint but is drawn fainter: with a feather of 0.5, a
        // thickness of 0.25 gives an alpha of 0.25. At exactly two feathers this reaches 1, so
        // there is no jump between the branches.
        rowAlpha[1] = rowAlpha[2] = thickness / (2 * feather);
    }
    // One segment for about every three units along the outer edge. A sweep of 1 radian at radius
    // 120 and scale 1 gives 40 segments.
    const int segments = std::clamp(int(std::ceil(sweep * look.outer * look.scale / 3.0)), 1, 720);
    // The segments have one more boundary than their count, and there is a transparent column at
    // each end. 40 segments make 43 columns, so four rows give 172 vertices.
    const int columns = segments + 3;
    // All arcs share one vertex list, so this arc's indices must start from where its own vertices
    // begin.
    const auto first = quint32(mesh.vertices.size());
    double top = 1e300;
    double bottom = -1e300;
    for (int row = 0; row < 4; ++row) {
        // The inner row can fall below zero near the centre; a negative radius would put its
        // vertices on the opposite side.
        const double radius = std::max(radii[row], 0.0);
        // The feather as an angle, which grows as the radius shrinks. Dividing by at least the
        // feather keeps it at 1 radian or less and avoids a division by zero.
        const double angularFeather = feather / std::max(radius, feather);
        double inFrom = look.from + angularFeather;
        double inTo = look.to - angularFeather;
        double columnAlpha = 1;
        // The sweep is narrower than both end fades at this radius, so the inner columns meet in
        // the middle and are dimmed instead. At radius 100 with a feather of 0.5, a sweep of 0.005
        // is half a unit wide and gets an alpha of 0.5.
        if (inTo < inFrom) {
            inFrom = inTo = (look.from + look.to) * 0.5;
            columnAlpha = sweep * std::max(radius, feather) / (2 * feather);
        }
        for (int column = 0; column < columns; ++column) {
            double angle = 0;
            double alpha = columnAlpha;
            if (column == 0) {
                angle = look.from - angularFeather;
                alpha = 0;
            } else if (column == columns - 1) {
                angle = look.to + angularFeather;
                alpha = 0;
            } else {
                // Column 1 lands on inFrom and the last but one on inTo, with the others spread
                // evenly between them.
                angle = inFrom + (inTo - inFrom) * double(column - 1) / double(segments);
            }
            // The y axis points down on screen, so growing angles run clockwise. The scale acts on
            // the distance from the centre, which makes the arc grow or shrink about the middle of
            // the chart.
            const double x = centre.x() + look.scale * radius * std::cos(angle);
            const double y = centre.y() + look.scale * radius * std::sin(angle);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            QSGGeometry::ColoredPoint2D vertex{};
            vertex.x = float(x);
            vertex.y = float(y);
            // The alpha for now; turned into a colour once the arc's height is known.
            vertex.a = uchar(std::lround(255 * std::clamp(alpha * rowAlpha[row] * look.alpha, 0.0, 1.0)));
            mesh.vertices.push_back(vertex);
        }
    }
    const QColor base = sunburstLift(look.color, look.brightening);
    const QColor lighter = sunburstMix(base, Qt::white, 0.14);
    const float topColor[3] = {lighter.redF(), lighter.greenF(), lighter.blueF()};
    const float bottomColor[3] = {base.redF(), base.greenF(), base.blueF()};
    // At least 1, so a very flat arc does not divide by zero.
    const double height = std::max(bottom - top, 1.0);
    // Starts at this arc's first vertex; earlier arcs already have their final colours.
    for (auto i = size_t(first); i < mesh.vertices.size(); ++i) {
        QSGGeometry::ColoredPoint2D& vertex = mesh.vertices[i];
        const auto t = float(std::clamp((double(vertex.y) - top) / height, 0.0, 1.0));
        const float a = float(vertex.a) / 255.0f;
        // Colours are multiplied by alpha because the vertex colour material blends premultiplied
        // values. Adding 0.5 rounds to the nearest integer instead of cutting off.
        vertex.r = uchar(255.0f * (topColor[0] + (bottomColor[0] - topColor[0]) * t) * a + 0.5f);
        vertex.g = uchar(255.0f * (topColor[1] + (bottomColor[1] - topColor[1]) * t) * a + 0.5f);
        vertex.b = uchar(255.0f * (topColor[2] + (bottomColor[2] - topColor[2]) * t) * a + 0.5f);
    }
    // Four rows have three bands between them, and each cell becomes two triangles. The 43 columns
    // of the example above give 3 * 42 * 6 = 756 indices.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < columns - 1; ++column) {
            const quint32 a = first + quint32(row * columns + column);
            const quint32 b = a + 1;
            const quint32 c = a + quint32(columns);
            const quint32 d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
        }
    }
}


void sunburstMesh(SunburstMesh mesh, const std::vector<SunburstArcLook>& looks, QPointF centre, double feather)
{
    // Clearing a vector keeps its capacity, so later frames of similar size reuse the memory.
    mesh.vertices.clear();
    mesh.indices.clear();
    // Later arcs are drawn over earlier ones, so the order of the looks is the stacking order.
    for (const SunburstArcLook& look : looks)
        sunburstAppendArc(mesh, look, centre, feather);
}

// The same arc through a painter, for the software renderer.
void sunburstPaintArc(QPainter& painter, const SunburstArcLook& look, QPointF centre)
{
    const double sweep = look.to - look.from;
    if (look.outer <= look.inner || sweep <= 0 || look.alpha <= 0.001)
        return;
    constexpr double degrees = 180 / std::numbers::pi;
    const QRectF outer(centre.x() - look.outer, centre.y() - look.outer, 2 * look.outer, 2 * look.outer);
    const QRectF inner(centre.x() - look.inner, centre.y() - look.inner, 2 * look.inner, 2 * look.inner);
    // The painter's angles grow counter-clockwise on screen, ours clockwise.
    QPainterPath path;
    path.arcMoveTo(outer, -look.from * degrees);
    path.arcTo(outer, -look.from * degrees, -sweep * degrees);
    // arcTo() first draws a straight line to the start of the inner arc, which forms one end of
    // the sector; closing the path forms the other.
    path.arcTo(inner, -look.to * degrees, sweep * degrees);
    path.closeSubpath();
    // Scales about the chart's centre. The last call acts on a point first: with the centre at x
    // 100 and a scale of 0.92, a point at x 200 moves to 100, then 92, then 192.
    QTransform scale;
    scale.translate(centre.x(), centre.y());
    scale.scale(look.scale, look.scale);
    scale.translate(-centre.x(), -centre.y());
    const QPainterPath shape = scale.map(path);
    const QRectF box = shape.boundingRect();
    const QColor base = sunburstLift(look.color, look.brightening);
    // Follows the bounding box from top to bottom, to match the shading of the mesh.
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, sunburstMix(base, Qt::white, 0.14));
    fill.setColorAt(1, base);
    painter.setOpacity(std::clamp(look.alpha, 0.0, 1.0));
    painter.fillPath(shape, fill);
}


double sunburstRingOpacity(double ring, DiskItem::Kind kind)
{
    // The ring is a spring value, so it may lie between two rings or overshoot the first or last
    // one.
    const double clamped = std::clamp(ring, 0.0, double(SunburstLayout::ringCount - 1));
    const int below = int(std::floor(clamped));
    const int above = std::min(below + 1, SunburstLayout::ringCount - 1);
    const double t = clamped - below;
    // Blends the two neighbouring rings: a quarter of the way outwards takes 75 % of the inner
    // ring's opacity and 25 % of the outer one's, so an arc changing rings does not flicker.
    return SunburstLayout::fillOpacity(below, kind) * (1 - t) + SunburstLayout::fillOpacity(above, kind) * t;
}

} // namespace

// Moves the springs on the animation clock, so they follow the window's frames (and a test's
// hand-driven clock).
class Sunburst::Ticker final : public QAbstractAnimation {
public:
    explicit Ticker(Sunburst& chart)
        : m_chart(chart)
    {
    }
    // A duration of -1 keeps the animation running until it is stopped, which advance() does once
    // the springs rest.
    [[nodiscard]] int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override
    {
        // The animation reports total time since its start, while advance() wants the time since
        // the last call.
        const int elapsed = currentTime - m_last;
        m_last = currentTime;
        if (elapsed > 0)
            m_chart.advance(elapsed);
    }
    void updateState(State newState, State oldState) override
    {
        Q_UNUSED(oldState);
        // A restart counts from zero again; with the old m_last, the elapsed time would be
        // negative and the springs would stand still.
        if (newState == Running)
            m_last = 0;
    }

private:
    Sunburst& m_chart;
    int m_last = 0;
};

bool Sunburst::SpringValue::step(double spring, double damping, double epsilon)
{
    // Qt Quick's SpringAnimation step, whose parameters Motion derives from the response and the
    // damping fraction.
    velocity += spring * (target - value) - damping * velocity;
    // Uses the velocity just updated, and 0.016 is the 16 ms step that advance() takes. From 0
    // towards 1 with a spring of 2 and a damping of 0.2, the velocity becomes 2 and the value
    // 0.032.
    value += velocity * 0.016;
    // Both tests are needed: a spring swinging through its target is close to it but still fast.
    // Snapping makes the value equal the target exactly, which the rest check in advance() depends
    // on.
    if (std::abs(target - value) < epsilon && std::abs(velocity) < epsilon * 10) {
        snap(target);
        return false;
    }
    return true;
}

Sunburst::Sunburst(QQuickItem* parent)
    : QQuickItem(parent)
    , m_ticker(std::make_unique<Ticker>(*this))
{
    // Qt Quick calls updatePaintNode() only for items with this flag.
    setFlag(ItemHasContents, true);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

Sunburst::~Sunburst()
{
    // The ticker holds a reference to this chart, so it must not tick while the members are being
    // destroyed.
    m_ticker->stop();
}

void Sunburst::setDoctor(DiskDoctor* doctor)
{
    if (m_doctor == doctor)
        return;
    if (m_doctor)
        disconnect(m_doctor, nullptr, this, nullptr);
    m_doctor = doctor;
    if (m_doctor) {
        connect(m_doctor, &DiskDoctor::pathChanged, this, &Sunburst::rootMayHaveChanged);
        connect(m_doctor, &DiskDoctor::hoveredIDChanged, this, &Sunburst::applyEmphasis);
    }
    emit doctorChanged();
    // Shows the new model's current folder at once, without waiting for its next path change.
    rootMayHaveChanged();
}

void Sunburst::setHoverSpring(QObject* spring)
{
    if (m_hoverSpringSource == spring)
        return;
    m_hoverSpringSource = spring;
    emit springsChanged();
}

void Sunburst::setPathSpring(QObject* spring)
{
    if (m_pathSpringSource == spring)
        return;
    m_pathSpringSource = spring;
    emit springsChanged();
}

void Sunburst::setColors(const QVariantList& colors)
{
    m_colorList = colors;
    m_colors.clear();
    // The list is indexed by the numeric value of SunburstColor, so its order matters. colorOf()
    // returns a grey for an index beyond its end.
    for (const QVariant& value : colors)
        m_colors.push_back(value.value<QColor>());
    emit colorsChanged();
    update();
}

QColor Sunburst::colorOf(SunburstColor color) const
{
    const auto index = size_t(color);
    if (index < m_colors.size())
        return m_colors[index];
    return QColor(0x98, 0x98, 0x9d);
}

Sunburst::SpringParameters Sunburst::parameters(QObject* source) const
{
    SpringParameters result;
    // Without a source or a window nothing animates, and callers snap values to their targets
    // instead.
    if (!source || !window())
        return result;
    result.spring = source->property("spring").toDouble();
    result.damping = source->property("damping").toDouble();
    const double epsilon = source->property("epsilon").toDouble();
    if (epsilon > 0)
        result.epsilon = epsilon;
    // A missing property reads as 0, so an object without usable spring values also counts as not
    // animating.
    result.animates = result.spring > 0 && result.damping > 0;
    return result;
}

void Sunburst::rootMayHaveChanged()
{
    DiskItemPtr root;
    if (m_doctor && !m_doctor->path().isEmpty())
        root = m_doctor->path().last();
    showRoot(root);
}

void Sunburst::showRoot(const DiskItemPtr& root)
{
    if (root == m_root)
        return;
    // Taken before the layout is replaced: a chart that had no arcs appears complete at once
    // instead of animating in.
    const bool hadArcs = !m_layout.empty();
    m_root = root;
    m_layout = SunburstLayout::arcs(m_root);
    const SpringParameters path = parameters(m_pathSpringSource);
    const bool animates = path.animates && hadArcs && isVisible();

    // Finds drawn arcs by item id, including those still leaving. Going back quickly thus turns a
    // leaving arc round from where it stands.
    QHash<QString, qsizetype> previous;
    for (qsizetype i = 0; i < qsizetype(m_states.size()); ++i)
        previous.insert(m_states[size_t(i)].item->id, i);
    std::vector<ArcState> leaving;
    std::vector<ArcState> staying;
    std::vector<bool> taken(m_states.size(), false);
    staying.reserve(m_layout.size());
    for (const SunburstArc& arc : m_layout) {
        ArcState state;
        const auto found = previous.constFind(arc.item->id);
        if (animates && found != previous.cend()) {
            // The copy keeps the current values and velocities, and only the targets change, so an
            // interrupted move carries on smoothly.
            state = m_states[size_t(*found)];
            taken[size_t(*found)] = true;
            state.leaving = false;
            state.start.target = arc.start;
            state.end.target = arc.end;
            state.ring.target = arc.ring;
            state.presence.target = 1;
        } else {
            state.start.snap(arc.start);
            state.end.snap(arc.end);
            state.ring.snap(arc.ring);
            state.presence.snap(1);
            // Only the value goes to 0 while the target stays 1. A new arc therefore fades in at
            // its final angles and ring instead of sweeping there.
            if (animates)
                state.presence.value = 0;
            state.emphasis.snap(0);
            state.opacity.snap(1);
        }
        state.item = arc.item;
        state.color = arc.color;
        staying.push_back(std::move(state));
    }
    if (animates) {
        for (size_t i = 0; i < m_states.size(); ++i) {
            if (taken[i])
                continue;
            ArcState state = m_states[i];
            state.leaving = true;
            // Angles and ring keep their targets, so the arc fades out; advance() removes it once
            // everything rests.
            state.presence.target = 0;
            state.emphasis.target = 0;
            leaving.push_back(std::move(state));
        }
    }
    // Leaving arcs go first and so are drawn beneath the others. This order also puts the layout's
    // arcs at the end, where applyEmphasis() expects them.
    m_states = std::move(leaving);
    m_states.insert(m_states.end(), std::make_move_iterator(staying.begin()), std::make_move_iterator(staying.end()));
    emit layoutChanged();
    // m_emphasised is an index into m_layout, so it has to be worked out again for the new one.
    applyEmphasis();
    if (animates)
        startMoving();
    update();
}

void Sunburst::applyEmphasis()
{
    const std::optional<QString> hovered = m_doctor ? m_doctor->hoveredID() : std::nullopt;
    m_emphasised = SunburstLayout::emphasised(m_layout, hovered);
    const SpringParameters hover = parameters(m_hoverSpringSource);
    // The layout's arcs are the last ones of the drawn list, in layout order.
    const size_t offset = m_states.size() - m_layout.size();
    for (size_t i = 0; i < m_layout.size(); ++i) {
        ArcState& state = m_states[offset + i];
        const double emphasis = m_emphasised && *m_emphasised == int(i) ? 1.0 : 0.0;
        const double opacity = SunburstLayout::emphasisOpacity(m_layout, int(i), m_emphasised);
        if (hover.animates) {
            state.emphasis.target = emphasis;
            state.opacity.target = opacity;
        } else {
            state.emphasis.snap(emphasis);
            state.opacity.snap(opacity);
        }
    }
    updateLabel();
    if (hover.animates)
        startMoving();
    update();
}

void Sunburst::updateLabel()
{
    // The label describes the emphasised arc, or the shown folder when there is none.
    const DiskItemPtr item = m_emphasised ? m_layout[size_t(*m_emphasised)].item : m_root;
    if (item == m_labelItem)
        return;
    m_labelItem = item;
    emit labelChanged();
}

QString Sunburst::labelName() const
{
    return m_labelItem ? pellandrine::shownName(m_labelItem->name) : QString();
}

double Sunburst::labelSize() const
{
    return m_labelItem ? double(m_labelItem->size) : 0;
}

double Sunburst::labelFileCount() const
{
    return m_labelItem ? double(m_labelItem->fileCount) : 0;
}

void Sunburst::startMoving()
{
    // The signal is sent once per movement, even if new targets arrive while the chart is already
    // moving.
    if (!m_isMoving) {
        m_isMoving = true;
        emit isMovingChanged();
    }
    if (m_ticker->state() != QAbstractAnimation::Running)
        m_ticker->start();
}

void Sunburst::advance(int milliseconds)
{
    m_pendingMilliseconds += milliseconds;
    const SpringParameters hover = parameters(m_hoverSpringSource);
    SpringParameters path = parameters(m_pathSpringSource);
    // Without a usable path spring, the hover spring settles whatever movement is left; if neither
    // animates, the values snap below.
    if (!path.animates)
        path = hover;
    bool moving = false;
    // Whole 16 ms steps, as the springs are tuned for; a long stall catches up at most a second.
    m_pendingMilliseconds = std::min(m_pendingMilliseconds, 1000);
    while (m_pendingMilliseconds >= 16) {
        // 40 ms of pending time make two steps and leave 8 ms for the next call.
        m_pendingMilliseconds -= 16;
        // Reset in each step, so that only the last one decides whether anything still moves.
        moving = false;
        for (ArcState& state : m_states) {
            if (hover.animates) {
                // The step stands on the right of |=, which does not short-circuit; with || the
                // remaining springs would stop stepping as soon as one moved.
                moving |= state.emphasis.step(hover.spring, hover.damping, hover.epsilon);
                moving |= state.opacity.step(hover.spring, hover.damping, hover.epsilon);
            } else {
                state.emphasis.snap(state.emphasis.target);
                state.opacity.snap(state.opacity.target);
            }
            if (path.animates) {
                // Angles use their own finer epsilon, not the one from the spring object.
                moving |= state.start.step(path.spring, path.damping, sunburstAngleEpsilon);
                moving |= state.end.step(path.spring, path.damping, sunburstAngleEpsilon);
                moving |= state.ring.step(path.spring, path.damping, path.epsilon);
                moving |= state.presence.step(path.spring, path.damping, path.epsilon);
            } else {
                state.start.snap(state.start.target);
                state.end.snap(state.end.target);
                state.ring.snap(state.ring.target);
                state.presence.snap(state.presence.target);
            }
        }
    }
    // moving is also false when less than 16 ms had gathered and no step ran, so the values
    // themselves are compared before stopping.
    if (!moving && m_pendingMilliseconds < 16) {
        // Only once everything rests; an interrupted step keeps its remainder.
        bool resting = true;
        for (const ArcState& state : m_states) {
            if (state.emphasis.value != state.emphasis.target || state.opacity.value != state.opacity.target
                || state.start.value != state.start.target || state.end.value != state.end.target
                || state.ring.value != state.ring.target || state.presence.value != state.presence.target) {
                resting = false;
                break;
            }
        }
        if (resting) {
            // Removing only leaving arcs keeps the layout's arcs in order at the end of the list.
            // They go together at rest, not one by one.
            const auto gone = std::remove_if(m_states.begin(), m_states.end(),
                                             [](const ArcState& state) { return state.leaving; });
            m_states.erase(gone, m_states.end());
            m_ticker->stop();
            m_pendingMilliseconds = 0;
            if (m_isMoving) {
                m_isMoving = false;
                emit isMovingChanged();
            }
        }
    }
    update();
}

QVariantMap Sunburst::arcLook(const QString& id) const
{
    // Searches from the end, so an arc of the current layout is found before a leaving one. An
    // unknown id gives an empty map.
    for (auto it = m_states.rbegin(); it != m_states.rend(); ++it) {
        if (it->item->id != id)
            continue;
        return {{QStringLiteral("opacity"), it->opacity.value}, {QStringLiteral("emphasis"), it->emphasis.value},
                {QStringLiteral("presence"), it->presence.value}, {QStringLiteral("start"), it->start.value},
                {QStringLiteral("end"), it->end.value},           {QStringLiteral("ring"), it->ring.value}};
    }
    return {};
}

void Sunburst::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Drawing and hit testing share this geometry, so both follow a resize together.
    m_geometry = pellandrine::SunburstGeometry::of(newGeometry.width(), newGeometry.height());
    emit geometryMeasured();
    update();
}


std::vector<SunburstArcLook> Sunburst::looks() const
{
    std::vector<SunburstArcLook> result;
    result.reserve(m_states.size());
    for (const ArcState& state : m_states) {
        const auto [from, to] = SunburstLayout::drawnAngles(state.start.value, state.end.value);
        SunburstArcLook look;
        look.from = from;
        look.to = to;
        look.inner = m_geometry.innerRadius(state.ring.value);
        look.outer = m_geometry.outerRadius(state.ring.value);
        // Clamped because the spring may overshoot, which would otherwise push the alpha out of
        // range.
        const double presence = std::clamp(state.presence.value, 0.0, 1.0);
        // Entry and emphasis multiply: at a presence of 0.5 and full emphasis the scale is 0.96 *
        // 1.015 = 0.9744.
        look.scale = (sunburstEntryScale + (1 - sunburstEntryScale) * presence) * (1 + sunburstGrowth * state.emphasis.value);
        look.color = colorOf(state.color);
        look.brightening = sunburstBrightening * std::clamp(state.emphasis.value, 0.0, 1.0);
        // Ring shade, dimming by emphasis and fading in or out are independent factors, so they
        // are multiplied.
        look.alpha = sunburstRingOpacity(state.ring.value, state.item->kind) * std::clamp(state.opacity.value, 0.0, 1.0)
            * presence;
        result.push_back(look);
    }
    return result;
}

QSGNode* Sunburst::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data)
{
    Q_UNUSED(data);
    // Returning null tells the scene graph that there is no node any more, so the old one has to
    // be deleted here.
    if (m_geometry.isEmpty() || m_states.empty() || !window()) {
        delete old;
        return nullptr;
    }
    const QPointF centre(width() * 0.5, height() * 0.5);
    const std::vector<SunburstArcLook> arcLooks = looks();
    const double ratio = std::max(window()->effectiveDevicePixelRatio(), 1.0);
    // The software renderer of the tests and of machines without a GPU draws no custom geometry:
    // there the chart is painted into an image instead.
    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        // The cast relies on the old node having come from this same branch, as the renderer
        // decides which kind is created.
        auto* node = static_cast<QSGImageNode*>(old);
        if (!node)
            node = window()->createImageNode();
        // Rounded up so that a fractional size loses no edge: 100.3 units at a ratio of 1.5 need
        // 151 pixels.
        QImage image(QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio))),
                     QImage::Format_ARGB32_Premultiplied);
        // Lets the painter work in item units while the image holds device pixels.
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const SunburstArcLook& look : arcLooks)
            sunburstPaintArc(painter, look, centre);
        // Painting has to end before the image is turned into a texture.
        painter.end();
        node->setTexture(window()->createTextureFromImage(image));
        // A new texture is made for each paint, so the node must own it or the textures would pile
        // up.
        node->setOwnsTexture(true);
        node->setRect(boundingRect());
        return node;
    }
    auto* node = static_cast<QSGGeometryNode*>(old);
    if (!node) {
        node = new QSGGeometryNode;
        // Indices need 32 bits: an arc can have up to 723 * 4 = 2892 vertices, so 23 such arcs
        // would already exceed the 16-bit range.
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0,
                                         QSGGeometry::UnsignedIntType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    // Half a device pixel on either side of an edge makes a fade one pixel wide; at a ratio of 2
    // the feather is 0.25 units.
    sunburstMesh({m_vertices, m_indices}, arcLooks, centre, 0.5 / ratio);
    QSGGeometry* geometry = node->geometry();
    geometry->allocate(int(m_vertices.size()), int(m_indices.size()));
    std::copy(m_vertices.begin(), m_vertices.end(), geometry->vertexDataAsColoredPoint2D());
    std::copy(m_indices.begin(), m_indices.end(), geometry->indexDataAsUInt());
    // Without this mark the renderer would go on showing the previously uploaded vertices.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

int Sunburst::buildFrameForMeasure()
{
    // Builds the same mesh as a painted frame at a ratio of 1, but without touching the scene
    // graph. It overwrites the buffers that updatePaintNode() fills.
    sunburstMesh({m_vertices, m_indices}, looks(), QPointF(width() * 0.5, height() * 0.5), 0.5);
    return int(m_vertices.size());
}

void Sunburst::pointerAt(const QPointF& position)
{
    if (!m_doctor)
        return;
    // Tests against the layout's final positions, so the arc found under a still pointer does not
    // change while the springs move.
    const SunburstHit hit = SunburstLayout::hitTest(m_layout, m_geometry, position.x(), position.y());
    std::optional<QString> id;
    if (hit.kind == SunburstHit::Kind::arc)
        id = m_layout[size_t(hit.arc)].item->id;
    // The pointer moves far more often than it changes arcs; the comparison avoids setting the
    // same id again. Outside the arcs the id is none, which ends the emphasis.
    if (m_doctor->hoveredID() != id)
        m_doctor->setHoveredID(id);
}

void Sunburst::hoverEnterEvent(QHoverEvent* event)
{
    pointerAt(event->position());
}

void Sunburst::hoverMoveEvent(QHoverEvent* event)
{
    pointerAt(event->position());
}

void Sunburst::hoverLeaveEvent(QHoverEvent* event)
{
    Q_UNUSED(event);
    if (m_doctor && m_doctor->hoveredID())
        m_doctor->setHoveredID(std::nullopt);
}

void Sunburst::mousePressEvent(QMouseEvent* event)
{
    m_pressPosition = event->position();
    m_pressed = !m_geometry.isEmpty();
    // Without a measured chart the press is not accepted and can go on to items underneath.
    event->setAccepted(m_pressed);
}

void Sunburst::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    const QPointF position = event->position();
    // A release 3 across and 4 down is 5 away and still a click; 5 and 5 make about 7.07 and do
    // not count.
    if (QLineF(position, m_pressPosition).length() > sunburstClickSlop || !m_doctor)
        return;
    const SunburstHit hit = SunburstLayout::hitTest(m_layout, m_geometry, position.x(), position.y());
    if (hit.kind == SunburstHit::Kind::hole) {
        // The chart only reports the click in the hole; moving up the path is left to whoever
        // handles the signal.
        emit goUpRequested();
    } else if (hit.kind == SunburstHit::Kind::arc) {
        // Held here: opening replaces the path, and with it this layout.
        const DiskItemPtr item = m_layout[size_t(hit.arc)].item;
        m_doctor->open(item);
    }
}

} // namespace quorvelle
