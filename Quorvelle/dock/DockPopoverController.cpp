/*
 * Drives one popover panel through opening, gliding to a new anchor and closing. The
 * presentation's shown state picks the path: show places and presents a closed panel but animates
 * an open one, and toggle and hide dismiss it. Lost key focus and a dismissal by the presentation
 * both end in hide, so the owner hears of them through onVisibilityChange.
 */
#include "DockPopoverController.h"

#include "OnScreenOnly.h"
#include "platform/ScreenLayout.h"

#include <PellandrineCore/dock/ScreenGeometry.h>

#include <QtCore/QEasingCurve>
#include <QtQml/QQmlComponent>

namespace quorvelle {

using pellandrine::ScreenGeometry;

DockPopoverController::DockPopoverController(FloatingWindows& platform, Scheduler& scheduler,
    const ScreenLayout& screens, QQmlComponent& content, const QVariantMap& contentProperties, QSize size,
    QObject* parent)
    : QObject(parent)
    , m_presentation(scheduler)
    , m_panel(platform, FloatingWindows::Role::Popover, size)
    , m_screens(screens)
{
    m_host = new OnScreenOnly();
    m_host->setContentProperties(contentProperties);
    m_host->setContent(&content);
    m_host->setPresentation(&m_presentation);
    m_panel.setContent(m_host);
    // Runs for each change of the content item; with none, the panel's input item is cleared too.
    connect(m_host, &OnScreenOnly::contentItemChanged, this, [this] {
        QQuickItem* item = m_host->contentItem();
        m_panel.setInputItem(item ? item->property("inputItem").value<QQuickItem*>() : nullptr);
        // The view inside the host says what it draws.
        m_panel.setShapeSource(item);
    });

    m_presentation.onDismiss = [this] { hide(); };
    connect(&m_panel, &FloatingPanel::resignedKey, this, &DockPopoverController::hide);

    m_move.setDuration(moveDurationMs);
    // The ease-in-ease-out curve of a standard window move.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    m_move.setEasingCurve(curve);
    connect(&m_move, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { m_panel.setPosition(value.toPointF()); });
}

DockPopoverController::~DockPopoverController()
{
    // The handler captures this, and m_presentation is destroyed after m_panel, so a late
    // dismissal must not reach hide.
    m_presentation.onDismiss = [] {};
}

void DockPopoverController::show(const QRectF& anchor, pellandrine::DockEdge edge, bool makeKey,
    std::optional<double> centreX, std::optional<QSize> size)
{
    // Resized first, because the origin below is computed from the panel's size.
    if (size && *size != m_panel.frame().size())
        m_panel.resize(*size);
    const QPointF origin
        = ScreenGeometry::popoverOrigin(anchor, edge, m_panel.frame().size(), centreX, m_screens.screens());
    m_target = origin;
    if (!m_presentation.isShown()) {
        // hide leaves a running glide alone, and its next step would overwrite the position set
        // below.
        m_move.stop();
        m_panel.setPosition(origin);
        // A closed popover has no window; its content is made in the window it shows in.
        (void)m_panel.window();
        m_presentation.present(m_panel, makeKey);
        onVisibilityChange(true);
        return;
    }
    m_move.stop();
    // Starts from where the panel is now, so a show during a glide redirects it without a jump.
    m_move.setStartValue(QPointF(m_panel.frame().topLeft()));
    m_move.setEndValue(origin);
    m_move.start();
}

void DockPopoverController::toggle(const QRectF& anchor, pellandrine::DockEdge edge, bool makeKey)
{
    if (m_presentation.isShown()) {
        m_presentation.dismiss(m_panel);
        onVisibilityChange(false);
        return;
    }
    show(anchor, edge, makeKey);
}

void DockPopoverController::setPrepareContent(std::function<void()> prepare)
{
    m_host->setPrepareContent(std::move(prepare));
}

QRectF DockPopoverController::targetFrame() const
{
    // Mid-glide the frame lags behind: a target of (300, 40) and a 200 by 100 panel give (300, 40,
    // 200, 100) already.
    const QRectF frame(m_panel.frame());
    return m_target ? QRectF(*m_target, frame.size()) : frame;
}

void DockPopoverController::hide()
{
    // A close request for a popover no longer shown reports nothing.
    if (!m_presentation.isShown())
        return;
    m_presentation.dismiss(m_panel);
    onVisibilityChange(false);
}

} // namespace quorvelle
