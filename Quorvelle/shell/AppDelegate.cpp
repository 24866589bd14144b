#include "AppDelegate.h"

#include "AppModel.h"
#include "AppSettings.h"
#include "LegacyMigration.h"
#include "dock/DockPanelController.h"
#include "dock/ObserveRepeatedly.h"
#include "dock/ToastController.h"
#include "dock/WidgetContext.h"
#include "platform/Platform.h"
#include "services/CalendarModel.h"

#include <PellandrineCore/profiles/LegacyMigrationPlan.h>

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlEngine>

namespace quorvelle {

AppDelegate::AppDelegate(Platform& platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_appIcons(*platform.appIconSource)
    , m_engine(std::make_unique<QQmlEngine>())
{
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    // First, so that anything made from here on can tell the user something.
    m_toast = std::make_unique<ToastController>(
        *m_engine, *m_platform.floatingWindows, *m_platform.scheduler, *m_platform.screens);

    const Paths& paths = *m_platform.paths;
    // Before anything is read: the migration may bring in preferences and files read below.
    LegacyMigration(*m_platform.defaults, *m_platform.log,
                    pellandrine::LegacyMigrationPlan::locations(paths.home(), paths.configHome(),
                                                                paths.applicationSupport(),
                                                                LegacyMigration::formerBundleID),
                    QGuiApplication::desktopFileName())
        .migrateLegacyData();

    m_settings = std::make_unique<AppSettings>(*m_platform.defaults);
    m_model = std::make_unique<AppModel>(AppModel::Services{paths, *m_platform.defaults, *m_platform.log,
                                                            *m_platform.clock, *m_platform.displays,
                                                            *m_platform.loginItem});
}

AppDelegate::~AppDelegate()
{
    // The windows go before the models and the engine their views read.
    m_dock.reset();
    m_context.reset();
    m_toast.reset();
}

void AppDelegate::applicationDidFinishLaunching()
{
    if (m_launched)
        return;
    m_launched = true;
    // Everything that needs the models is made here, once, in this order:
    //  1. the clipboard shelf;
    //  2. the widget context, with the widget models;
    auto context = std::make_unique<WidgetContext>(*m_model);
    context->adoptCalendar(
        std::make_unique<CalendarModel>(*m_platform.calendars, *m_platform.clock, *m_platform.scheduler));
    //  3. Disk Doctor;
    //  4. the context's toast, clipboard, agents and assistant actions;
    context->setShowToast([toast = QPointer<ToastController>(m_toast.get())](
                              const QString& title, const QString& detail, const QString& symbol) {
        if (toast)
            toast->show(title, detail, symbol);
    });
    //  5. the updater;
    //  6. the assistant and its popover;
    //  7. the widget-settings popover;  8. the welcome popover;  9. the context's settings action;
    // 10. the translate popover;  11. Screen Notes;  12. the agents popover;  13. the gallery popover;
    // 14. the bar;
    auto dock = std::make_unique<DockPanelController>(
        DockPanelController::Services{*m_engine, *m_platform.floatingWindows, *m_platform.scheduler,
                                      *m_platform.screens, *m_platform.displays, *m_platform.clock},
        *m_settings, *context);
    // 15. the content tracking that re-fits the bar: the active profile's entries (through the
    //     profiles, the pin and the displays) and the bar's edge;
    observeRepeatedly(dock.get(),
                      {changeOf(m_model.get(), &AppModel::activeProfileChanged),
                       changeOf(m_settings.get(), &AppSettings::dockEdgeChanged)},
                      [bar = QPointer<DockPanelController>(dock.get())] {
                          if (bar)
                              bar->scheduleRefit();
                      });
    // 16. Buddy's notices;  17. the context peeker;
    // 18. the extras' peek, and the bar's length limit and holding test;
    dock->onMaxLength = [limits = QPointer<BarLimits>(&context->barLimits())](double length) {
        if (limits)
            limits->setMaxLength(length);
    };
    // 19. the bar is kept;
    m_dock = std::move(dock);
    // 20. the hot keys;
    // 21. the clipboard watcher, the system monitor and the extras start;
    // 22. Buddy joins the bar once;
    // 23. the widget context is kept;
    m_context = std::move(context);
    // 24. the agents refresh begins;  25. a first launch opens the welcome guide.
}

} // namespace quorvelle
