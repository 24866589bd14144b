/*
 * Shows short messages in one floating panel that each toast reuses. A call makes the view if need
 * be, writes the new text into the shared state, places and presents the panel, then schedules its
 * dismissal.
 */
#include "ToastController.h"

#include "dock/kit/ModuleView.h"
#include "ViewItem.h"

#include "platform/Scheduler.h"
#include "platform/ScreenLayout.h"

#include <PellandrineCore/dock/ScreenGeometry.h>

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace quorvelle {

using pellandrine::ScreenGeometry;

ToastController::ToastController(
    QQmlEngine& engine, FloatingWindows& platform, Scheduler& scheduler, const ScreenLayout& screens, QObject* parent)
    : QObject(parent)
    , m_presentation(scheduler)
    , m_panel(platform,
          { FloatingWindows::Role::Toast, StackedWindow::toastLevel, ScreenGeometry::toastSize.toSize(), false, true })
    , m_engine(engine)
    , m_scheduler(scheduler)
    , m_screens(screens)
{
    // Named for the desktop's window lists and for scripts that look for it.
    m_panel.setTitle(QStringLiteral("Quorvelle Toast"));
}

void ToastController::makeView()
{
    // Made by the first toast, not at start-up: the bar's first frame does not wait for a view
    // that many sessions never show.
    if (m_viewMade)
        return;
    // Set before loading, so a view that fails to load is not tried again with every toast.
    m_viewMade = true;
    QQmlComponent component(&m_engine);
    ModuleView { "Quorvelle.Dock", "ToastView" }.load(component);
    // The view is given the state and presentation objects once; later toasts reach it through
    // changes to them.
    if (QQuickItem* item = makeViewItem(component,
            { { QStringLiteral("toast"), QVariant::fromValue(&m_state) },
                { QStringLiteral("presentation"), QVariant::fromValue(&m_presentation) } }))
        m_panel.setContent(item);
}

void ToastController::show(
    const QString& title, const std::optional<QString>& detail, const QString& systemImage, std::optional<QPointF> at)
{
    makeView();
    m_state.setTitle(title);
    m_state.setDetail(detail);
    m_state.setSystemImage(systemImage);
    // Without an origin the panel stays where it was last put.
    if (const auto origin = ScreenGeometry::toastOrigin(at, m_screens.pointer(), m_screens.screens()))
        m_panel.setPosition(*origin);
    m_presentation.present(m_panel, false);
    // If toast 2 comes while toast 1 is up, the first timer finds 2 instead of 1 and does nothing,
    // so the newer toast keeps its full time.
    const int generation = ++m_generation;
    m_scheduler.after(visibleFor, this, [this, generation] {
        if (m_generation == generation)
            m_presentation.dismiss(m_panel);
    });
}

} // namespace quorvelle
