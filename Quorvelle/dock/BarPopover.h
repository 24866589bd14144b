#pragma once

#include "dock/kit/ModuleView.h"

#include "DockPopoverController.h"

#include "dock/kit/ModuleView.h"

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <memory>

class QQmlComponent;
class QQmlEngine;

namespace quorvelle {

class FloatingWindows;
class Scheduler;
class ScreenLayout;

// A popover at the bar whose content is one view of a room's QML module, kept together with the
// component the view is made from, which must outlive the popover.
class BarPopover {
public:
    struct Services {
        QQmlEngine& engine;
        FloatingWindows& floatingWindows;
        Scheduler& scheduler;
        const ScreenLayout& screens;
    };

    // `view` is the content's type and module; `properties` are handed to it with the popover's
    // presentation. The window's title names it to the window system (and to tests driving it from
    // outside).
    BarPopover(const Services& services, ModuleView view, const QVariantMap& properties, QSize size,
               const QString& title);
    ~BarPopover();

    [[nodiscard]] DockPopoverController& controller() { return *m_controller; }

private:
    std::unique_ptr<QQmlComponent> m_component;
    std::unique_ptr<DockPopoverController> m_controller;
};

} // namespace quorvelle
