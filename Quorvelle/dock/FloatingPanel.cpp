#include "FloatingPanel.h"

#include "PanelStack.h"
#include "dock/kit/WindowHold.h"

#include <QtCore/QMetaProperty>
#include <QtCore/QVariant>
#include <QtGui/QPainterPath>
#include <QtGui/QPlatformSurfaceEvent>
#include <QtGui/QPolygonF>
#include <QtQml/QJSValue>
#include <QtQml/QQmlProperty>
#include <QtGui/QSurfaceFormat>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace quorvelle {

namespace {

// Connections that call `update` whenever `item` moves or is resized; a changed region follows.
QList<QMetaObject::Connection> followGeometry(QQuickItem* item, QObject* context, const std::function<void()>& update)
{
    return {
        QObject::connect(item, &QQuickItem::xChanged, context, update),
        QObject::connect(item, &QQuickItem::yChanged, context, update),
        QObject::connect(item, &QQuickItem::widthChanged, context, update),
        QObject::connect(item, &QQuickItem::heightChanged, context, update),
    };
}

void dropConnections(QList<QMetaObject::Connection>& connections)
{
    for (const auto& connection : std::as_const(connections))
        QObject::disconnect(connection);
    connections.clear();
}

constexpr char kFloatingPanelRole[] = "quorvelleFloatingRole";
constexpr char kFloatingPanelWanted[] = "quorvelleWantsOnScreen";
// How long a loss of the keyboard waits for a gain that takes it back.
constexpr std::chrono::milliseconds kFloatingPanelResignGrace{150};

// A view's `shapeRadius`: one number for every corner, or four from the top left clockwise.
std::array<qreal, 4> cornerRadii(QVariant value)
{
    if (value.userType() == qMetaTypeId<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    std::array<qreal, 4> radii {};
    const QVariantList list = value.toList();
    if (list.size() == 4) {
        for (std::size_t i = 0; i < radii.size(); ++i)
            radii[i] = list[qsizetype(i)].toDouble();
    } else {
        radii.fill(value.toDouble());
    }
    return radii;
}

// Where an item settles, in the window's coordinates, by the items' positions alone: an entrance
// that slides or scales the content (or what holds it) plays inside the region.
QPointF settledPosition(const QQuickItem& item)
{
    QPointF settled = item.position();
    for (const QQuickItem* holder = item.parentItem(); holder && holder->parentItem(); holder = holder->parentItem())
        settled += holder->position();
    return settled;
}

// An item's own outline where it declares one (`drawnOutline`: its points in its own coordinates,
// for a part that is neither a rectangle nor rounded), or nothing.
std::optional<QPolygonF> declaredOutline(const QQuickItem& item)
{
    QVariant value = item.property("drawnOutline");
    if (!value.isValid())
        return std::nullopt;
    if (value.userType() == qMetaTypeId<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    if (value.userType() == qMetaTypeId<QPolygonF>())
        return value.value<QPolygonF>();
    QPolygonF outline;
    const QVariantList points = value.toList();
    for (const QVariant& point : points)
        outline.append(point.toPointF());
    return outline;
}

// What `item` draws where it settles: its declared outline, else its rectangle with corners of `radii`.
QRegion settledRegion(const QQuickItem& item, const std::array<qreal, 4>& radii, const QRect& whole)
{
    const QPointF settled = settledPosition(item);
    if (const std::optional<QPolygonF> outline = declaredOutline(item))
        return QRegion(outline->translated(settled).toPolygon(), Qt::WindingFill).intersected(whole);
    return FloatingPanel::roundedRegion(QRectF(settled, item.size()).toAlignedRect().intersected(whole), radii);
}

} // namespace

bool FloatingPanel::passesClicks(const Options& options)
{
    return options.clickThrough || options.role == FloatingWindows::Role::Bar
        || options.role == FloatingWindows::Role::Toast;
}

std::optional<FloatingWindows::Role> FloatingPanel::roleOf(const QWindow& window)
{
    const QVariant role = window.property(kFloatingPanelRole);
    if (!role.isValid())
        return std::nullopt;
    return FloatingWindows::Role(role.toInt());
}

bool FloatingPanel::wantsOnScreen(const QWindow& window)
{
    return window.property(kFloatingPanelWanted).toBool() || !roleOf(window);
}

FloatingPanel::FloatingPanel(FloatingWindows& platform, const Options& options, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_options(options)
    , m_size(options.size)
{
    // What Qt reports of the keyboard belongs to the showing it happened in. On X11 the loss of a
    // panel closed while it had the keyboard is reported late, and after a quick reopen it came
    // just before (or just after) the reopened panel's own gain and closed the panel the user had
    // just opened. So a hidden panel forgets its loss, a shown one starts from what Qt reports
    // then, and a loss counts only when no gain follows within a moment.
    m_resignCheck.setSingleShot(true);
    m_resignCheck.setInterval(kFloatingPanelResignGrace);
    connect(&m_resignCheck, &QTimer::timeout, this, [this] {
        if (!m_window || !m_window->isVisible() || m_window->isActive())
            return;
        m_wasActive = false;
        emit resignedKey();
    });
    makeWindow();
    PanelStack::shared().add(*this);
}

Qt::WindowFlags FloatingPanel::windowFlags() const
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    if (!takesKeyboard())
        flags |= Qt::WindowDoesNotAcceptFocus;
    if (m_options.clickThrough)
        flags |= Qt::WindowTransparentForInput;
    // A window that passes clicks where it draws nothing must not be framed: the frame a window
    // manager puts around it takes every click over the whole rectangle, whatever input region the
    // window itself has. So the bar (its see-through margins), the toast and the click-through
    // panels are placed by us alone, as notifications are.
    if (passesClicks(m_options))
        flags |= Qt::X11BypassWindowManagerHint;
    return flags;
}

void FloatingPanel::makeWindow()
{
    m_window = std::make_unique<QQuickWindow>();
    QQuickWindow* window = m_window.get();
    window->setFlags(windowFlags());
    window->setProperty(kFloatingPanelRole, int(m_options.role));
    window->setTitle(m_title);
    QSurfaceFormat format = window->format();
    format.setAlphaBufferSize(8);
    window->setFormat(format);
    window->setColor(Qt::transparent);
    if (m_size.isValid())
        window->resize(m_size);
    if (m_position)
        window->setPosition(*m_position);

    // The region goes with the window the display makes, whenever it is made (updateInputRegion).
    window->installEventFilter(this);
    const auto resized = [this] {
        if (m_window)
            m_size = m_window->size();
        layoutContent();
        updateInputRegion();
    };
    connect(window, &QWindow::widthChanged, this, resized);
    connect(window, &QWindow::heightChanged, this, resized);
    const auto moved = [this] {
        if (m_window)
            m_position = m_window->position();
    };
    connect(window, &QWindow::xChanged, this, moved);
    connect(window, &QWindow::yChanged, this, moved);
    // Menus and pickers open in the window's overlay, which Qt makes on the first one: the panel
    // takes clicks over every open one, also where it reaches past the input item.
    connect(window->contentItem(), &QQuickItem::childrenChanged, this, &FloatingPanel::watchOverlay);
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        m_resignCheck.stop();
        m_wasActive = visible && m_window && m_window->isActive();
    });
    connect(window, &QWindow::activeChanged, this, [this] {
        if (!m_window)
            return;
        if (m_window->isActive()) {
            m_wasActive = true;
            m_resignCheck.stop();
        } else if (m_wasActive && m_window->isVisible()) {
            m_resignCheck.start();
        }
    });
    if (m_content) {
        m_content->setParentItem(window->contentItem());
        layoutContent();
    }
    emit windowMade(*window);
}

void FloatingPanel::releaseWindow()
{
    if (!m_window)
        return;
    m_resignCheck.stop();
    m_wasActive = false;
    dropConnections(m_overlayConnections);
    QQuickWindow* window = m_window.release();
    disconnect(window, nullptr, this, nullptr);
    disconnect(window->contentItem(), nullptr, this, nullptr);
    window->removeEventFilter(this);
    // The content stays the panel's, without a window, until the next one is made.
    if (m_content)
        m_content->setParentItem(nullptr);
    // Later, not now: the key or click that closes the panel may be delivered by this window.
    window->deleteLater();
}

QQuickWindow& FloatingPanel::window()
{
    if (!m_window)
        makeWindow();
    return *m_window;
}

void FloatingPanel::setTitle(const QString& title)
{
    m_title = title;
    if (m_window)
        m_window->setTitle(title);
}

QRegion FloatingPanel::roundedRegion(const QRect& rect, const std::array<qreal, 4>& radii)
{
    if (rect.isEmpty())
        return {};
    const qreal most = std::min(rect.width(), rect.height()) / 2.0;
    std::array<qreal, 4> r {};
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = std::clamp(radii[i], 0.0, most);
    if (std::all_of(r.begin(), r.end(), [](qreal radius) { return radius < 1; }))
        return QRegion(rect);
    const QRectF box(rect);
    QPainterPath path;
    path.moveTo(box.left() + r[0], box.top());
    path.lineTo(box.right() - r[1], box.top());
    path.arcTo(box.right() - 2 * r[1], box.top(), 2 * r[1], 2 * r[1], 90, -90);
    path.lineTo(box.right(), box.bottom() - r[2]);
    path.arcTo(box.right() - 2 * r[2], box.bottom() - 2 * r[2], 2 * r[2], 2 * r[2], 0, -90);
    path.lineTo(box.left() + r[3], box.bottom());
    path.arcTo(box.left(), box.bottom() - 2 * r[3], 2 * r[3], 2 * r[3], 270, -90);
    path.lineTo(box.left(), box.top() + r[0]);
    path.arcTo(box.left(), box.top(), 2 * r[0], 2 * r[0], 180, -90);
    path.closeSubpath();
    return QRegion(path.toFillPolygon().toPolygon()).intersected(rect);
}

FloatingPanel::~FloatingPanel()
{
    PanelStack::shared().remove(*this);
    // The content and the window go first, while every member their signals reach is alive.
    if (m_window) {
        disconnect(m_window.get(), nullptr, this, nullptr);
        disconnect(m_window->contentItem(), nullptr, this, nullptr);
    }
    for (const auto& connection : std::as_const(m_inputItemConnections))
        disconnect(connection);
    for (const auto& connection : std::as_const(m_overlayConnections))
        disconnect(connection);
    for (const auto& connection : std::as_const(m_shapeConnections))
        disconnect(connection);
    if (m_content)
        disconnect(m_content, nullptr, this, nullptr);
    if (m_shapeSource)
        disconnect(m_shapeSource, nullptr, this, nullptr);
    delete m_content;
    m_window.reset();
}

QRect FloatingPanel::frame() const
{
    if (m_window)
        return m_window->geometry();
    return QRect(m_position.value_or(QPoint()), m_size.isValid() ? m_size : QSize(0, 0));
}

void FloatingPanel::setPosition(QPointF topLeft)
{
    m_position = topLeft.toPoint();
    if (m_window)
        m_window->setPosition(topLeft.toPoint());
}

void FloatingPanel::resize(QSize size)
{
    m_size = size;
    if (m_window)
        m_window->resize(size);
}

void FloatingPanel::setContent(QQuickItem* item)
{
    if (m_content == item)
        return;
    if (m_content)
        disconnect(m_content, nullptr, this, nullptr);
    delete m_content;
    m_content = item;
    if (item) {
        // The panel's, whichever window shows it.
        item->setParent(this);
        item->setParentItem(m_window ? m_window->contentItem() : nullptr);
        layoutContent();
        watchDeclarations(item);
    }
    watchShape();
}

void FloatingPanel::watchDeclarations(QQuickItem* item)
{
    for (const char* name : { "shapeItem", "shapeRadius", "shapeParts" }) {
        const QQmlProperty property(item, QString::fromLatin1(name));
        if (property.hasNotifySignal())
            property.connectNotifySignal(this, SLOT(watchShape()));
    }
}

void FloatingPanel::setShapeSource(QQuickItem* item)
{
    if (m_shapeSource == item)
        return;
    if (m_shapeSource)
        disconnect(m_shapeSource, nullptr, this, SLOT(watchShape()));
    m_shapeSource = item;
    if (item)
        watchDeclarations(item);
    watchShape();
}

void FloatingPanel::watchShape()
{
    dropConnections(m_shapeConnections);
    QQuickItem* source = m_shapeSource ? m_shapeSource.data() : m_content.data();
    m_shapeItem = source ? source->property("shapeItem").value<QQuickItem*>() : nullptr;
    m_shapeRadii = cornerRadii(source ? source->property("shapeRadius") : QVariant());
    m_shapeParts.clear();
    QVariant parts = source ? source->property("shapeParts") : QVariant();
    if (parts.userType() == qMetaTypeId<QJSValue>())
        parts = parts.value<QJSValue>().toVariant();
    const QVariantList partList = parts.toList();
    for (const QVariant& part : partList)
        if (auto* item = part.value<QQuickItem*>())
            m_shapeParts.append(item);
    const auto update = [this] { updateDrawnRegion(); };
    const auto follow = [&](QQuickItem* item) {
        m_shapeConnections += followGeometry(item, this, update);
        m_shapeConnections.append(connect(item, &QQuickItem::parentChanged, this, update));
        const int outline = item->metaObject()->indexOfProperty("drawnOutline");
        if (outline >= 0 && item->metaObject()->property(outline).hasNotifySignal())
            m_shapeConnections.append(QObject::connect(item, item->metaObject()->property(outline).notifySignal(), this,
                metaObject()->method(metaObject()->indexOfSlot("updateDrawnRegion()"))));
    };
    if (m_shapeItem)
        follow(m_shapeItem);
    for (const QPointer<QQuickItem>& part : std::as_const(m_shapeParts)) {
        follow(part);
        m_shapeConnections += {
            connect(part, &QQuickItem::visibleChanged, this, update),
            connect(part, &QQuickItem::opacityChanged, this, update),
        };
    }
    updateDrawnRegion();
}

QQuickItem* FloatingPanel::content() const
{
    return m_content;
}

void FloatingPanel::layoutContent()
{
    if (m_content)
        m_content->setSize(m_window ? m_window->size() : m_size.expandedTo(QSize(0, 0)));
}

void FloatingPanel::setInputItem(QQuickItem* item)
{
    dropConnections(m_inputItemConnections);
    m_inputItem = item;
    if (item) {
        const auto update = [this] { updateInputRegion(); };
        m_inputItemConnections = followGeometry(item, this, update);
        m_inputItemConnections += {
            connect(item, &QQuickItem::parentChanged, this, update),
            connect(item, &QObject::destroyed, this, update),
        };
    }
    updateInputRegion();
}

void FloatingPanel::watchOverlay()
{
    dropConnections(m_overlayConnections);
    if (!m_window)
        return;
    const auto update = [this] { updateInputRegion(); };
    const QList<QQuickItem*> children = m_window->contentItem()->childItems();
    for (QQuickItem* child : children) {
        if (!child->inherits("QQuickOverlay"))
            continue;
        m_overlayConnections.append(connect(child, &QQuickItem::childrenChanged, this, &FloatingPanel::watchOverlay));
        for (QQuickItem* popup : child->childItems()) {
            m_overlayConnections += followGeometry(popup, this, update);
            m_overlayConnections.append(connect(popup, &QQuickItem::visibleChanged, this, update));
        }
    }
    updateInputRegion();
}

QList<FloatingPanel::OpenPopup> FloatingPanel::openPopups() const
{
    QList<OpenPopup> popups;
    if (!m_window)
        return popups;
    const QList<QQuickItem*> children = m_window->contentItem()->childItems();
    for (QQuickItem* child : children) {
        if (!child->inherits("QQuickOverlay"))
            continue;
        for (QQuickItem* popup : child->childItems()) {
            // Dimmers have no popup.
            QObject* owner = popup->parent();
            if (!popup->isVisible() || !owner || !owner->inherits("QQuickPopup"))
                continue;
            OpenPopup open;
            open.rect = popup->mapRectToScene(QRectF(0, 0, popup->width(), popup->height())).toAlignedRect();
            if (const auto* background = owner->property("background").value<QQuickItem*>())
                open.radius = background->property("radius").toReal();
            // Tooltips show over whatever is below and take no clicks.
            open.takesClicks = !owner->inherits("QQuickToolTip");
            popups.append(open);
        }
    }
    return popups;
}

bool FloatingPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (m_window && watched == m_window.get() && event->type() == QEvent::PlatformSurface
        && static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
        updateInputRegion();
    return QObject::eventFilter(watched, event);
}

void FloatingPanel::updateInputRegion()
{
    // A panel's window is made on the display when it is first shown, and takes its region then:
    // setting the region must not make it sooner. Each window made costs round trips to the
    // display server, and most panels are not shown in a session's first moments, or at all.
    if (!m_window || !m_window->handle())
        return;
    updateDrawnRegion();
    // Qt itself keeps a click-through window's input region empty.
    if (m_options.clickThrough)
        return;
    const QRect whole(QPoint(0, 0), m_window->size());
    QRegion region(whole);
    if (m_inputItem && m_inputItem->parentItem()) {
        const QRectF untransformed(m_inputItem->position(), m_inputItem->size());
        region = QRegion(m_inputItem->parentItem()->mapRectToScene(untransformed).toAlignedRect().intersected(whole));
        for (const OpenPopup& popup : openPopups())
            if (popup.takesClicks)
                region += popup.rect.intersected(whole);
    }
    m_platform.setInputRegion(*m_window, region);
}

void FloatingPanel::updateDrawnRegion()
{
    if (!m_window || !m_window->handle())
        return;
    QQuickItem* item = m_shapeItem ? m_shapeItem.data() : m_inputItem.data();
    QRegion region;
    if (item && item->parentItem()) {
        const QRect whole(QPoint(0, 0), m_window->size());
        region = settledRegion(*item, m_shapeRadii, whole);
        // The parts drawn beyond it while they show, each with its own corners.
        for (const QPointer<QQuickItem>& part : std::as_const(m_shapeParts)) {
            if (!part || !part->parentItem() || !part->isVisible() || part->opacity() <= 0)
                continue;
            const qreal radius = part->property("radius").toReal();
            region += settledRegion(*part, { radius, radius, radius, radius }, whole);
        }
        for (const OpenPopup& popup : openPopups())
            region += roundedRegion(popup.rect.intersected(whole), { popup.radius, popup.radius, popup.radius, popup.radius });
    }
    m_platform.setDrawnRegion(*m_window, region);
}

void FloatingPanel::setTakesKeyboard(bool takes)
{
    if (m_options.acceptsFocus || takes == m_takesKeyboard)
        return;
    m_takesKeyboard = takes;
    if (m_window)
        m_window->setFlag(Qt::WindowDoesNotAcceptFocus, !takes);
}

bool FloatingPanel::isVisible() const
{
    return m_window && (m_window->isVisible() || WindowHold::isHeld(*m_window));
}

void FloatingPanel::orderFront(bool makeKey)
{
    const bool activate = makeKey && takesKeyboard();
    if (!m_window)
        makeWindow();
    m_window->setProperty(kFloatingPanelWanted, true);
    // Shown when the hold lets it go.
    if (WindowHold::isHeld(*m_window))
        return;
    if (!m_window->isVisible()) {
        m_platform.prepareToShow(*m_window, m_options.role, activate);
        updateInputRegion();
        m_window->show();
    }
    PanelStack::shared().orderFront(*this);
    if (activate) {
        // Asked to be key again: a resignation still in its grace is not the user's wish any more,
        // however late the window manager's activation arrives.
        m_resignCheck.stop();
        m_window->requestActivate();
    }
}

void FloatingPanel::orderOut()
{
    if (!m_window)
        return;
    m_window->setProperty(kFloatingPanelWanted, false);
    m_window->hide();
    // A window held off the screen keeps what the hold will give back.
    if (!m_options.keepsWindow && !WindowHold::isHeld(*m_window))
        releaseWindow();
}

void FloatingPanel::raise()
{
    if (m_window)
        m_window->raise();
}

} // namespace quorvelle
