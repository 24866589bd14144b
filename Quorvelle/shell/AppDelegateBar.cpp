#include "AppDelegate.h"

#include "StartupTrace.h"
#include "agents/AgentsModel.h"
#include "dock/AppModel.h"
#include "dock/AppSettings.h"
#include "dock/BarLimits.h"
#include "dock/DockPanelController.h"
#include "dock/kit/ObserveRepeatedly.h"
#include "shell/WidgetContext.h"
#include "notices/BuddyNoticeCenter.h"
#include "notices/ContextPeeker.h"
#include "platform/Platform.h"

#include <QtCore/QPointer>

namespace quorvelle {

// The bar: the start-up's steps that make it and let it follow the models, and the ways the
// application brings it out.

std::unique_ptr<DockPanelController> AppDelegate::makeBar(WidgetContext& context)
{
    const QPointer<AppDelegate> self(this);
    // 14. the bar, whose "Customize Bar…" toggles the gallery;
    auto dock = std::make_unique<DockPanelController>(
        DockPanelController::Services{*m_engine, *m_platform.floatingWindows, *m_platform.scheduler,
                                      *m_platform.screens, *m_platform.displays, *m_platform.clock,
                                      m_platform.pointerMotion.get()},
        *m_settings, context.model(), context);
    StartupTrace::markFirstFrame(dock->panel().window(), "bar's first frame");
    StartupTrace::mark("bar made");
    dock->toggleCustomize = [self] {
        if (self)
            self->togglePanel(Panel::customize);
    };
    // 15. the content tracking that re-fits the bar: the active profile's entries (through the
    //     profiles, the pin and the displays), the agent sessions and the bar's edge;
    observeRepeatedly(dock.get(),
                      {changeOf(m_model.get(), &AppModel::activeProfileChanged),
                       changeOf(m_agents.get(), &AgentsModel::sessionsChanged),
                       changeOf(m_settings.get(), &AppSettings::dockEdgeChanged)},
                      [bar = QPointer<DockPanelController>(dock.get())] {
                          if (bar)
                              bar->scheduleRefit();
                      });
    return dock;
}

void AppDelegate::followBar(WidgetContext& context, DockPanelController& dock)
{
    const QPointer<AppDelegate> self(this);
    // 17. the context peeker on its 10-second timer; each check ends in the notice center's tick;
    m_peeker = std::make_unique<ContextPeeker>(
        *m_agents, *context.calendar(), *context.water(), *m_settings,
        [bar = QPointer<DockPanelController>(&dock)] {
            if (bar)
                bar->peek(6);
        });
    m_peeker->onCheck = [center = QPointer<BuddyNoticeCenter>(m_noticeCenter.get())](const QDateTime& now) {
        if (center)
            center->tick(now);
    };
    m_peeker->start(*m_platform.clock, *m_platform.scheduler);
    // 18. the extras' peek, and the bar's length limit and holding test;
    context.extras()->setPeek([settings = QPointer<AppSettings>(m_settings.get()),
                               bar = QPointer<DockPanelController>(&dock)](double seconds, bool force) {
        if (!force && (!settings || !settings->barPeeksForContext()))
            return;
        if (bar)
            bar->peek(seconds);
    });
    dock.onMaxLength = [limits = QPointer<BarLimits>(&context.barLimits())](double length) {
        if (limits)
            limits->setMaxLength(length);
    };
    dock.isHoldingOpen = [self] { return self && self->m_popovers.isHoldingOpen(); };
}

void AppDelegate::toggleBarOpen()
{
    if (!m_dock)
        return;
    m_dock->setOpenByHotKey(!m_dock->isToggledOpen());
}

void AppDelegate::revealBar()
{
    if (!m_dock)
        return;
    m_dock->setRevealed(true);
    m_dock->clearOutsideSince();
    m_dock->updateVisibility();
}

} // namespace quorvelle
