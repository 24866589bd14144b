#include "DockPanelController.h"

#include "dock/kit/ModuleView.h"
#include "ViewItem.h"

#include "dock/kit/ObserveRepeatedly.h"
#include "platform/Clock.h"
#include "platform/Displays.h"
#include "platform/Scheduler.h"
#include "platform/ScreenLayout.h"
#include "AppSettings.h"

#include <PellandrineCore/dock/ScreenGeometry.h>

#include <QtCore/QEasingCurve>
#include <QtCore/QtMath>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>

namespace quorvelle {

using pellandrine::DockEdge;
using pellandrine::ScreenGeometry;
using std::chrono::milliseconds;

DockPanelController::DockPanelController(
    const Services& services, AppSettings& settings, AppModel& model, QObject& context, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_settings(settings)
    , m_presentation(services.scheduler)
    , m_entries(model)
    , m_panel(services.floatingWindows, { FloatingWindows::Role::Bar, StackedWindow::floatingLevel, QSize(), false, false, true })
    , m_sensor(services.floatingWindows)
    , m_motion(services.motion)
    , m_checkTimer(services.scheduler.timer(Scheduler::Timer::Mode::once, [this] { edgeTick(); }))
{
    // What window lists and the desktop's tools call it.
    m_panel.window().setTitle(QStringLiteral("Quorvelle Bar"));
    // Unlike the other panels', the bar's window is made at once, off screen: it is the one the
    // pointer brings out at any moment, and its first reveal then only maps it.
    m_panel.window().create();
    makeView(services.engine, context);

    // A panel whose size changed is placed again once the change has settled.
    const auto resized = [this] { m_services.scheduler.after(milliseconds(0), this, [this] { reposition(false); }); };
    connect(&m_panel.window(), &QWindow::widthChanged, this, resized);
    connect(&m_panel.window(), &QWindow::heightChanged, this, resized);
    connect(&services.displays, &Displays::changed, this, [this] { reposition(false); });
    m_systemDock.onChange = [this](bool) { reposition(true); };
    observeRepeatedly(this,
        { changeOf(&m_settings, &AppSettings::dockEdgeChanged),
            changeOf(&m_settings, &AppSettings::barAlwaysVisibleChanged) },
        [this] {
            pushEdgeToView();
            reposition(false);
            updateVisibility();
        });

    if (m_motion)
        connect(m_motion, &PointerMotion::moved, this, &DockPanelController::pointerMoved);
    m_sensor.onEnter = [this] { revealFromEdge(); };
    // Another window took the keyboard (a tile's panel, a click elsewhere): it keeps it, and the
    // bar hands nothing back past it. While the bar is open by its hot key it may still take the
    // keyboard back: a tile's panel that closes gives it back to its tile, and the next key acts
    // on the bar rather than on nothing.
    connect(&m_panel, &FloatingPanel::resignedKey, this, [this] {
        if (m_isToggledOpen)
            m_keyboardReturn = 0;
        else
            releaseKeyboard(false);
    });

    m_lift.setDuration(int(liftDuration.count()));
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.2, 0.9), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    m_lift.setEasingCurve(curve);
    connect(&m_lift, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { m_panel.setPosition(value.toPointF()); });
}

DockPanelController::~DockPanelController()
{
    m_sensor.onEnter = [] {};
    if (m_motion && m_following)
        m_motion->unwatch();
}

void DockPanelController::makeView(QQmlEngine& engine, QObject& context)
{
    QQmlComponent component(&engine);
    ModuleView { "Quorvelle.Dock", "DockView" }.load(component);
    const QMarginsF m = ScreenGeometry::barMargins(m_settings.dockEdge());
    QQuickItem* item = makeViewItem(component, {
            { QStringLiteral("context"), QVariant::fromValue(&context) },
            { QStringLiteral("entries"), QVariant::fromValue(&m_entries) },
            { QStringLiteral("presentation"), QVariant::fromValue(&m_presentation) },
            { QStringLiteral("edge"), pellandrine::rawValue(m_settings.dockEdge()) },
            { QStringLiteral("margins"),
                QVariantMap { { "top", m.top() }, { "left", m.left() }, { "bottom", m.bottom() },
                    { "right", m.right() } } },
        });
    if (!item)
        return;
    m_panel.setContent(item);
    m_panel.setInputItem(item->property("inputItem").value<QQuickItem*>());
    m_view = item;
    // The bar's drawn size follows its entries, its tiles and its fit to the screen.
    connect(item, &QQuickItem::implicitWidthChanged, this, &DockPanelController::scheduleFit);
    connect(item, &QQuickItem::implicitHeightChanged, this, &DockPanelController::scheduleFit);
    // Signals of the QML type, so connected by name.
    connect(item, SIGNAL(customizeRequested()), this, SLOT(requestCustomize()));
    connect(item, SIGNAL(dismissRequested()), this, SLOT(hideFromKeyboard()));
}

void DockPanelController::requestCustomize()
{
    toggleCustomize();
}

void DockPanelController::setOpenByHotKey(bool open)
{
    m_isToggledOpen = open;
    m_isRevealed = open;
    m_outsideSince.reset();
    // Also a bar that is always shown, which stays.
    if (!open)
        releaseKeyboard(true);
    updateVisibility();
    if (open)
        takeKeyboard();
}

void DockPanelController::hideFromKeyboard()
{
    setOpenByHotKey(false);
}

void DockPanelController::takeKeyboard()
{
    if (!m_panel.takesKeyboard())
        m_keyboardReturn = m_services.floatingWindows.keyboardWindow();
    m_panel.setTakesKeyboard(true);
    if (m_view)
        QMetaObject::invokeMethod(m_view, "focusFirstTile");
    m_presentation.present(m_panel, true);
}

void DockPanelController::releaseKeyboard(bool giveBack)
{
    if (!m_panel.takesKeyboard())
        return;
    const bool had = m_panel.window().isActive();
    m_panel.setTakesKeyboard(false);
    if (giveBack && had && m_keyboardReturn != 0)
        m_services.floatingWindows.giveKeyboardTo(m_keyboardReturn);
    m_keyboardReturn = 0;
}

QRectF DockPanelController::barFrame() const
{
    const DockEdge edge = m_settings.dockEdge();
    if (!m_view)
        return ScreenGeometry::barFrame(m_panel.frame(), edge);
    // As long as the view draws it: along the bar the panel's margins end at the screen's sides.
    const double length = m_view->property(edge == DockEdge::bottom ? "scaledWidth" : "scaledHeight").toDouble();
    return ScreenGeometry::barFrame(m_panel.frame(), edge, length);
}

void DockPanelController::setRevealed(bool revealed)
{
    m_isRevealed = revealed;
}

void DockPanelController::setToggledOpen(bool toggled)
{
    m_isToggledOpen = toggled;
}

void DockPanelController::peek(double seconds)
{
    m_peekUntil = m_services.clock.now().addMSecs(qint64(seconds * 1000));
    m_isRevealed = true;
    m_outsideSince.reset();
    updateVisibility();
}

void DockPanelController::updateVisibility()
{
    if (!m_settings.barAlwaysVisible() && !m_isRevealed && !isHoldingOpen()) {
        releaseKeyboard(true);
        m_presentation.dismiss(m_panel);
    } else
        m_presentation.present(m_panel, false);
    syncWatching();
    // A peek, the toggle or a popover may have changed when the next check falls due.
    scheduleFollowUp();
}

void DockPanelController::syncWatching()
{
    const bool alwaysVisible = m_settings.barAlwaysVisible();
    const bool follow = !alwaysVisible && m_isRevealed;
    if (follow != m_following) {
        m_following = follow;
        m_checkTimer->stop();
        m_nextCheckDue.reset();
        if (m_motion)
            follow ? m_motion->watch() : m_motion->unwatch();
        if (follow) {
            // A bar revealed with the pointer already away (a peek, the hot key, the edge touched
            // far from a short bar) hides without waiting for a move.
            m_lastMoveAt = QDateTime();
            m_lastPointer.reset();
            scheduleCheck(edgeTickInterval);
        }
    }

    const bool watch = !alwaysVisible && !m_isRevealed;
    if (watch == m_sensor.isActive())
        return;
    m_sensor.setActive(watch);
    if (watch) {
        placeEdgeStrip();
        m_sensor.orderIn();
    } else {
        m_sensor.orderOut();
    }
}

void DockPanelController::placeEdgeStrip()
{
    const auto screens = m_services.screens.screens();
    if (screens.isEmpty())
        return;
    m_edgeStripFrame = ScreenGeometry::revealStrip(screens.first().frame, m_settings.dockEdge());
    m_sensor.setFrame(m_edgeStripFrame);
}

void DockPanelController::revealFromEdge()
{
    if (m_settings.barAlwaysVisible() || m_isRevealed)
        return;
    m_isRevealed = true;
    m_outsideSince.reset();
    updateVisibility();
}

void DockPanelController::pointerMoved()
{
    if (!m_following || m_isToggledOpen)
        return;
    m_lastMoveAt = m_services.clock.now();
    // A move after a rest is checked at once; the moves that follow at most once a tick.
    const qint64 since = m_lastCheck.isValid() ? m_lastCheck.msecsTo(m_services.clock.now()) : edgeTickInterval.count();
    scheduleCheck(milliseconds(std::clamp<qint64>(edgeTickInterval.count() - since, 0, edgeTickInterval.count())));
}

void DockPanelController::scheduleCheck(milliseconds delay)
{
    const QDateTime due = m_services.clock.now().addMSecs(delay.count());
    if (m_nextCheckDue && *m_nextCheckDue <= due)
        return;
    m_nextCheckDue = due;
    m_checkTimer->start(delay);
}

void DockPanelController::scheduleFollowUp()
{
    if (!m_following || m_isToggledOpen)
        return;
    const QDateTime now = m_services.clock.now();
    // During a peek nothing hides the bar: only its end matters.
    if (m_peekUntil && now < *m_peekUntil) {
        scheduleCheck(milliseconds(now.msecsTo(*m_peekUntil)));
        return;
    }
    std::optional<qint64> next;
    const auto atMost = [&next](qint64 ms) { next = std::min(next.value_or(ms), std::max<qint64>(0, ms)); };
    if (isHoldingOpen()) {
        // Held by a popover, which may close without the pointer moving.
        atMost(stillPollInterval.count());
    } else {
        if (m_outsideSince)
            atMost(hideDelay.count() + 1 - m_outsideSince->msecsTo(now));
        if (!m_motion || !m_motion->isOverOwnWindow()) {
            const bool still = !m_lastMoveAt.isValid() || m_lastMoveAt.msecsTo(now) >= stillAfter.count();
            atMost((still ? stillPollInterval : edgeTickInterval).count());
        }
    }
    if (next)
        scheduleCheck(milliseconds(*next));
}

void DockPanelController::edgeTick()
{
    if (m_settings.barAlwaysVisible())
        return;
    const auto screens = m_services.screens.screens();
    if (screens.isEmpty())
        return;
    // This check stands for any that was pending.
    m_checkTimer->stop();
    m_nextCheckDue.reset();
    m_lastCheck = m_services.clock.now();
    const QPointF p = m_services.screens.pointer();
    if (m_lastPointer && p != *m_lastPointer)
        m_lastMoveAt = m_lastCheck;
    m_lastPointer = p;
    checkPointer(screens.first(), p);
    scheduleFollowUp();
}

void DockPanelController::checkPointer(const pellandrine::ScreenArea& first, QPointF p)
{
    const QRectF screen = first.frame;
    const DockEdge edge = m_settings.dockEdge();
    if (ScreenGeometry::firstContaining({ first }, p)
        && ScreenGeometry::edgeDistance(p, screen, edge) <= ScreenGeometry::barRevealDistance && !m_isRevealed) {
        revealFromEdge();
        return;
    }
    if (!m_isRevealed || m_isToggledOpen)
        return;
    const QDateTime now = m_services.clock.now();
    if (m_peekUntil) {
        if (now < *m_peekUntil)
            return;
        m_peekUntil.reset();
    }
    if (ScreenGeometry::hotZoneContains(barFrame(), screen, edge, p) || isHoldingOpen()) {
        m_outsideSince.reset();
        return;
    }
    if (!m_outsideSince) {
        m_outsideSince = now;
        return;
    }
    if (m_outsideSince->msecsTo(now) > hideDelay.count()) {
        m_isRevealed = false;
        m_outsideSince.reset();
        updateVisibility();
    }
}

void DockPanelController::reposition(bool animated)
{
    const auto screens = m_services.screens.screens();
    if (screens.isEmpty())
        return;
    const DockEdge edge = m_settings.dockEdge();
    onMaxLength(ScreenGeometry::maxBarLength(screens.first(), edge));
    if (m_sensor.isActive())
        placeEdgeStrip();

    const QRect frame = m_panel.frame();
    const QPointF origin = ScreenGeometry::barOrigin(frame.size(), edge, screens.first(), m_systemDock.isShowing());
    if (origin.toPoint() == frame.topLeft())
        return;
    m_lift.stop();
    if (animated && m_panel.isVisible()) {
        m_lift.setStartValue(QPointF(frame.topLeft()));
        m_lift.setEndValue(origin);
        m_lift.start();
    } else {
        m_panel.setPosition(origin);
    }
}

void DockPanelController::scheduleRefit()
{
    m_services.scheduler.after(milliseconds(0), this, [this] {
        fitToContent();
        emit refitted();
        m_services.scheduler.after(refitDelay, this, [this] {
            fitToContent();
            emit refitted();
        });
    });
}

void DockPanelController::fitToContent()
{
    if (!m_view)
        return;
    QMetaObject::invokeMethod(m_view, "layoutNow");
    const QSize size(qCeil(m_view->implicitWidth()), qCeil(m_view->implicitHeight()));
    if (size.width() > 1 && size.height() > 1 && size != m_panel.frame().size()) {
        m_panel.resize(size);
        reposition(false);
    }
}

void DockPanelController::scheduleFit()
{
    if (m_fitPending)
        return;
    m_fitPending = true;
    m_services.scheduler.after(milliseconds(0), this, [this] {
        m_fitPending = false;
        fitToContent();
    });
}

bool DockPanelController::systemDockTakesSpace(const ScreenLayout& screens)
{
    const auto all = screens.screens();
    return !all.isEmpty() && ScreenGeometry::systemDockTakesSpace(all.first());
}

void DockPanelController::pushEdgeToView()
{
    if (!m_view)
        return;
    const QMarginsF m = ScreenGeometry::barMargins(m_settings.dockEdge());
    m_view->setProperty("margins",
        QVariantMap { { "top", m.top() }, { "left", m.left() }, { "bottom", m.bottom() }, { "right", m.right() } });
    m_view->setProperty("edge", pellandrine::rawValue(m_settings.dockEdge()));
}

} // namespace quorvelle
