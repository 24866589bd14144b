#include "AppDelegate.h"
#include "dock/kit/Compositing.h"

#include "HotKey.h"
#include "dock/kit/IconImageProvider.h"
#include "LegacyMigration.h"
#include "StartupTrace.h"
#include "ApplicationKeys.h"
#include "StatusItem.h"
#include "SuperKeyName.h"
#include "agents/AgentsModel.h"
#include "agents/AgentsPreferences.h"
#include "assistant/Assistant.h"
#include "dock/kit/AnimationPlayer.h"
#include "buddy/Buddy.h"
#include "buddy/BuddyPreferences.h"
#include "clipboard/ClipboardModel.h"
#include "clipboard/ClipboardPreferences.h"
#include "diskdoctor/DiskDoctor.h"
#include "diskdoctor/DiskDoctorController.h"
#include "dock/AppModel.h"
#include "dock/AppSettings.h"
#include "dock/BarPopover.h"
#include "dock/DockPanelController.h"
#include "dock/DockPopoverController.h"
#include "dock/kit/PasteGuard.h"
#include "dock/PopupWindow.h"
#include "clipboard/ShelfPanelController.h"
#include "dock/ToastController.h"
#include "dock/ViewItem.h"
#include "platform/SaveWatch.h"
#include "shell/WidgetContext.h"
#include "dock/WidgetGallery.h"
#include "dock/WidgetSettingsState.h"
#include "notices/BuddyNoticeCenter.h"
#include "notices/ContextPeeker.h"
#include "notices/DiskFoundNote.h"
#include "platform/Platform.h"
#include "screennotes/ScreenNotesController.h"
#include "settings/SettingsWindowController.h"
#include "storage/StoredSetting.h"
#include "translate/TranslatePanel.h"
#include "translate/TranslateState.h"
#include "updates/UpdateWindowController.h"
#include "updates/Updater.h"
#include "welcome/WelcomeGuide.h"

#include <PellandrineCore/profiles/LegacyMigrationPlan.h>
#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

namespace quorvelle {

namespace {

// Qt Quick finds an item's Accessible properties (what a screen reader reads of it) through a
// lookup that Qt keeps from its first use. Used before the QtQuick module's types are known (a
// window's items asked for before any view was loaded), it keeps finding nothing, and every item
// of every window reads without a name. Loading the module first costs nothing: the first view
// loads it anyway.
void loadQtQuickTypes(QQmlEngine& engine)
{
    QQmlComponent types(&engine);
    types.setData("import QtQuick\nQtObject {}\n", QUrl(QStringLiteral("qrc:/shell/QtQuickTypes")));
    if (types.isError())
        qWarning("Qt Quick's types could not be loaded: %s", qPrintable(types.errorString()));
}

// A save cut short (a kill, a crash, a power cut) leaves its hidden temporary copy beside the file,
// as large as the file, and nothing else would ever remove it. Cleared in every folder we write,
// before anything of ours reads or saves there; in folders other programs write too, only the
// copies of our own files.
void clearSaveLeftovers(const Paths& paths)
{
    const QString data = paths.applicationSupport();
    for (const QString& folder : {data, data + QStringLiteral("/Clipboard"), data + QStringLiteral("/Clipboard/Images"),
                                  data + QStringLiteral("/Clipboard/Texts"), data + QStringLiteral("/Favicons"),
                                  paths.configHome() + QStringLiteral("/Pellandrine")})
        static_cast<void>(pellandrine::clearAtomicWriteLeftovers(folder));
    static_cast<void>(pellandrine::clearAtomicWriteLeftovers(
        paths.configHome() + QStringLiteral("/autostart"), {QGuiApplication::desktopFileName() + QStringLiteral(".desktop")}));
    static_cast<void>(
        pellandrine::clearAtomicWriteLeftovers(paths.home() + QStringLiteral("/.claude"), {QStringLiteral("settings.json")}));
}

} // namespace

// Making the application's own objects, the start-up's order, and the order of leaving. The
// steps of the start-up are in the files of their jobs: AppDelegateModels, …Popovers, …Bar, and
// the commands from outside in …Commands.

AppDelegate::AppDelegate(Platform& platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_appIcons(*platform.appIconSource)
    , m_incubation(std::make_unique<SlicedIncubation>())
    , m_engine(std::make_unique<QQmlEngine>())
{
    // Before any text field exists: the guarded fields paste through the pasteboard's worker.
    PasteGuard::setPasteboard(m_platform.pasteboard.get());
    PopupWindow::setFloatingWindows(m_platform.floatingWindows.get());
    // The views fade only where something blends them with the desktop, and follow a compositing
    // manager that starts or stops later.
    Compositing::setActive(m_platform.floatingWindows->composited());
    m_platform.floatingWindows->onCompositedChanged = [windows = m_platform.floatingWindows.get()] {
        Compositing::setActive(windows->composited());
    };
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->setIncubationController(m_incubation.get());
    // Before any window is made.
    loadQtQuickTypes(*m_engine);
    // One provider per name: the engine keeps only the last one added under a name.
    m_engine->addImageProvider(IconImageProvider::appProviderId, new IconImageProvider(m_appIcons));
    // First, so that anything made from here on can tell the user something.
    m_toast = std::make_unique<ToastController>(
        *m_engine, *m_platform.floatingWindows, *m_platform.scheduler, *m_platform.screens);
    // A save of the user's files that fails (a full disk, a read-only folder) is told once and
    // tried again until it goes through.
    m_saveWatch = std::make_unique<SaveWatch>(
        *m_platform.log, *m_platform.scheduler, [toast = m_toast.get()](const QString& title, const QString& detail) {
            toast->show(title, detail, QStringLiteral("exclamationmark.triangle.fill"));
        });
    m_platform.log->watchSaves(m_saveWatch.get());

    const Paths& paths = *m_platform.paths;
    clearSaveLeftovers(paths);
    // Before anything is read: the migration may bring in preferences and files read below.
    LegacyMigration(*m_platform.defaults, *m_platform.log,
                    pellandrine::LegacyMigrationPlan::locations(paths.home(), paths.configHome(),
                                                                paths.applicationSupport(),
                                                                LegacyMigration::formerBundleID),
                    QGuiApplication::desktopFileName())
        .migrateLegacyData();

    m_settings = std::make_unique<AppSettings>(*m_platform.defaults);
    m_clipboardPreferences = std::make_unique<ClipboardPreferences>(*m_platform.defaults);
    m_agentsPreferences = std::make_unique<AgentsPreferences>(*m_platform.defaults);
    m_buddyPreferences = std::make_unique<BuddyPreferences>(*m_platform.defaults);
    m_buddyAdded = std::make_unique<StoredSetting<bool>>(*m_platform.defaults, QStringLiteral("buddyAdded"), false);
    m_model = std::make_unique<AppModel>(AppModel::Services{paths, *m_platform.defaults, *m_platform.log,
                                                            *m_platform.clock, *m_platform.displays,
                                                            *m_platform.loginItem});
    m_agents = std::make_unique<AgentsModel>(
        *m_agentsPreferences,
        AgentsModel::Services{paths, *m_platform.clock, *m_platform.scheduler, *m_platform.notifications,
                              *m_platform.workspace},
        AgentsModel::defaultReaders(), m_platform.folderWatch.get());

    m_superKeyName = std::make_unique<SuperKeyName>();
    QCoreApplication::installTranslator(m_superKeyName.get());
    // The status item is made first (it joins the tray once the bar is on screen); its commands
    // reach features as the start-up makes them, and do nothing before.
    m_statusItem = std::make_unique<StatusItem>(*m_model, m_platform.statusTrays.get());
    connect(m_agents.get(), &AgentsModel::sessionsChanged, m_statusItem.get(),
            [item = m_statusItem.get(), agents = m_agents.get()] {
                item->setAgentCounts(agents->needsInputCount(), agents->workingCount());
            });
    MenuContent::Actions& menu = m_statusItem->content().actions;
    const QPointer<AppDelegate> self(this);
    menu.toggleAgents = [self] {
        if (self)
            self->togglePanel(Panel::agents);
    };
    menu.toggleCustomize = [self] {
        if (self)
            self->togglePanel(Panel::customize);
    };
    menu.toggleWelcome = [self] {
        if (self)
            self->togglePanel(Panel::welcome);
    };
    // Nothing is saved here: every model has written its files when its data changed.
    menu.quit = [] { QCoreApplication::quit(); };
    menu.openSettings = [self] {
        if (self)
            self->openSettings();
    };
    m_applicationKeys = std::make_unique<ApplicationKeys>(
        [self] {
            if (self)
                self->openSettings();
        },
        menu.quit);
    // The shelf, Disk Doctor and the update check install their commands with their features.
}

bool AppDelegate::buddyAdded() const
{
    return m_buddyAdded->value();
}

AppDelegate::~AppDelegate()
{
    // Changes a full disk kept in memory get one more try while every model is still here; what
    // still cannot be saved is logged per file, as nothing will try again.
    if (m_saveWatch)
        m_saveWatch->saveOnceMoreAtQuit(kQuitSaveGrace);
    PasteGuard::setPasteboard(nullptr);
    PopupWindow::setFloatingWindows(nullptr);
    m_platform.floatingWindows->onCompositedChanged = [] {};
    // The windows go before the models and the engine their views read.
    m_peeker.reset();
    m_inboxPanel.reset();
    m_bubblePanel.reset();
    m_diskFoundNote.reset();
    m_noticeCenter.reset();
    m_hotKeys.clear();
    m_applicationKeys.reset();
    m_barMenu.reset();
    m_settingsWindow.reset();
    m_updateWindow.reset();
    m_agentsPanel.reset();
    m_shelf.reset();
    m_dock.reset();
    m_customizePanel.reset();
    m_settingsPanel.reset();
    m_translatePanel.reset();
    m_assistantPanel.reset();
    m_assistant.reset();
    m_welcomePanel.reset();
    m_screenNotes.reset();
    m_diskDoctorWindow.reset();
    m_diskDoctor.reset();
    m_context.reset();
    m_statusItem.reset();
    m_superKeyName.reset();
    // Saves failing from here on are logged only: there is no toast left to tell them.
    m_platform.log->watchSaves(nullptr);
    m_saveWatch.reset();
    m_toast.reset();
    AnimationPlayer::setLog(nullptr);
}

void AppDelegate::applicationDidFinishLaunching()
{
    if (m_launched)
        return;
    m_launched = true;
    const QPointer<AppDelegate> self(this);

    // Everything that needs the models is made here, once, in this order.
    StartupTrace::mark("launch begins");
    //  1. the clipboard shelf (with the clipboard model);
    makeShelf();
    StartupTrace::mark("clipboard shelf made");
    //  2. the widget context, with the widget models, and the disk cleaner's report;
    std::unique_ptr<WidgetContext> context = makeWidgetContext();
    StartupTrace::mark("widget models made");
    //  3. Disk Doctor;
    makeDiskDoctor(*context);
    //  4. the context's toast, clipboard, agents and assistant actions;
    setContextActions(*context);
    //  5. the updater;
    makeUpdater();
    StartupTrace::mark("Disk Doctor and the updater made");
    //  6.-13. the popovers with the context's actions that open them: Ask Buddy, the widget
    //     settings, the welcome guide, translate, Screen Notes, the agents and the gallery;
    makePopovers(*context);
    StartupTrace::mark("popovers made");
    // 14.-15. the bar, and the content tracking that re-fits it;
    std::unique_ptr<DockPanelController> dock = makeBar(*context);
    // 16. Buddy's notices, whose bubble and inbox join the popovers;
    makeNotices(*context, *dock);
    // 17.-18. the context peeker, the extras' peek, and the bar's length limit and holding test;
    followBar(*context, *dock);
    // 19. the bar is kept;
    m_dock = std::move(dock);
    StartupTrace::mark("notices and peeker made");
    // 20. the hot keys;
    registerHotKeys(*context);
    // 21. the clipboard watcher, the system monitor and the extras start;
    m_clipboard->start();
    context->system()->start();
    context->extras()->start();
    // 22. Buddy joins the bar once: in front of every profile's first widget, and never again after
    //     that, so a user who removed Buddy keeps it removed. Without its animation there is no
    //     Buddy to show, and the flag stays unset so a later launch tries again;
    if (Buddy::hasAnimationFile() && !buddyAdded()) {
        m_model->addWidgetToEveryProfile(QStringLiteral("buddy"));
        m_buddyAdded->assign(true);
    }
    // 23. the widget context is kept;
    m_context = std::move(context);
    // 24. the agents refresh begins, with the notification request and the AI usage model;
    m_agents->start();
    m_context->aiUsage()->start();
    // 25. a first launch opens the welcome guide 0.6 s later, with the bar out beside it.
    if (!m_welcome->isDone()) {
        m_platform.scheduler->after(WelcomeGuide::launchDelay, this, [self] {
            if (!self)
                return;
            self->revealBar();
            self->togglePanel(Panel::welcome);
        });
    }
    StartupTrace::mark("models started");
    makeSettingsWindow();
    // 26. what the bar's first frame need not wait for: the status item's picture, and the shelf's
    //     view and its first cards, made in the background once the bar is on screen, so that the
    //     shelf's first opening only draws them.
    afterBarsFirstFrame([self] {
        if (!self)
            return;
        self->m_statusItem->show();
        if (self->m_shelf)
            self->m_shelf->prepareView();
    });
    StartupTrace::mark("launch done");
}

void AppDelegate::afterBarsFirstFrame(std::function<void()> step)
{
    QQuickWindow& bar = m_dock->panel().window();
    if (!bar.isVisible()) {
        QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
        return;
    }
    // Swapped on the render thread or this one; the step is queued to this thread either way, so it
    // runs after the frame has reached the screen, once.
    connect(&bar, &QQuickWindow::frameSwapped, this, std::move(step),
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

} // namespace quorvelle
