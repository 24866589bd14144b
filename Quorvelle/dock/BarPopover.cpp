#include "BarPopover.h"

#include "dock/kit/ModuleView.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

namespace quorvelle {

BarPopover::BarPopover(const Services& services, ModuleView view, const QVariantMap& properties, QSize size,
                       const QString& title)
    : m_component(std::make_unique<QQmlComponent>(&services.engine))
{
    m_controller = std::make_unique<DockPopoverController>(services.floatingWindows, services.scheduler,
                                                           services.screens, *m_component, properties, size);
    m_controller->panel().setTitle(title);
    // The view's types load when the popover first opens: the start-up makes every popover, and
    // loading all their views would hold up the bar's first frame.
    m_controller->setPrepareContent([component = m_component.get(), view] {
        view.load(*component);
    });
}

BarPopover::~BarPopover()
{
    // The popover's content goes before the component it was made from.
    m_controller.reset();
}

} // namespace quorvelle
