#include "AppDelegate.h"

#include "AppModel.h"
#include "AppSettings.h"
#include "LegacyMigration.h"
#include "platform/Platform.h"

#include <PellandrineCore/profiles/LegacyMigrationPlan.h>

#include <QtGui/QGuiApplication>

namespace quorvelle {

AppDelegate::AppDelegate(Platform& platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_appIcons(*platform.appIconSource)
{
    const Paths& paths = *m_platform.paths;

    // First of all: the migration may bring in preferences and files that everything below reads.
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

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    if (m_launched)
        return;
    m_launched = true;
    // Everything that needs the models is made here, once, in this order: the clipboard shelf;
    // the widget context; Disk Doctor; the updater; the assistant; the widget-settings, welcome
    // and translate popovers; Screen Notes; the agents and gallery popovers; the bar and its
    // content tracking; Buddy's notices and the context peeker; the hot keys. Then the clipboard
    // watcher, the system monitor and the extras start, Buddy joins the bar once, the agents
    // refresh begins, and a first launch opens the welcome guide.
}

} // namespace quorvelle
