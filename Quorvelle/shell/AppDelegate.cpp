#include "AppDelegate.h"
#include "StartupTrace.h"

#include "dock/AppModel.h"
#include "dock/AppSettings.h"
#include "HotKey.h"
#include "IconImageProvider.h"
#include "LegacyMigration.h"
#include "StatusItem.h"
#include "SuperKeyName.h"
#include "assistant/Assistant.h"
#include "clipboard/ClipThumbnailProvider.h"
#include "clipboard/ClipboardModel.h"
#include "dock/BarPopover.h"
#include "agents/AIUsageModel.h"
#include "agents/AgentsModel.h"
#include "dock/DockPanelController.h"
#include "dock/DockPopoverController.h"
#include "dock/PasteGuard.h"
#include "dock/ShelfPanelController.h"
#include "dock/ObserveRepeatedly.h"
#include "dock/ToastController.h"
#include "diskdoctor/DiskCleaner.h"
#include "diskdoctor/DiskDoctor.h"
#include "diskdoctor/DiskDoctorController.h"
#include "clock/DateText.h"
#include "dock/WidgetContext.h"
#include "buddy/AnimationPlayer.h"
#include "buddy/Buddy.h"
#include "dock/WidgetGallery.h"
#include "dock/WidgetSettingsState.h"
#include "extras/ExtraModels.h"
#include "platform/Platform.h"
#include "platform/ClipboardAccess.h"
#include "screennotes/ScreenNotesController.h"
#include "settings/SettingsState.h"
#include "settings/SettingsWindowController.h"
#include "translate/TranslatePanel.h"
#include "translate/TranslateState.h"
#include "updates/UpdateBuild.h"
#include "updates/UpdateWindowController.h"
#include "updates/Updater.h"
#include "calendar/CalendarModel.h"
#include "calendar/WebLink.h"
#include "notices/BuddyNoticeCenter.h"
#include "notices/ContextPeeker.h"
#include "notices/DockNoticeBar.h"
#include "notices/DockNoticePopover.h"
#include "welcome/WelcomeGuide.h"

#include <PellandrineCore/disk/DiskFoundNotice.h>
#include <PellandrineCore/profiles/LegacyMigrationPlan.h>
#include <PellandrineCore/shell/SchemeCommand.h>

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

namespace quorvelle {

using pellandrine::SchemeCommand;

AppDelegate::AppDelegate(Platform& platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_appIcons(*platform.appIconSource)
    , m_engine(std::make_unique<QQmlEngine>())
{
    // Before any text field exists: the guarded fields paste through the pasteboard's worker.
    PasteGuard::setPasteboard(m_platform.pasteboard.get());
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    // One provider per name: the engine keeps only the last one added under a name.
    m_engine->addImageProvider(
        IconImageProvider::appProviderId, new IconImageProvider(IconImageProvider::Kind::application, m_appIcons));
    m_engine->addImageProvider(
        IconImageProvider::fileProviderId, new IconImageProvider(IconImageProvider::Kind::file, m_appIcons));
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
    m_agents = std::make_unique<AgentsModel>(
        *m_settings,
        AgentsModel::Services{paths, *m_platform.clock, *m_platform.notifications, *m_platform.workspace},
        AgentsModel::defaultReaders(), m_platform.folderWatch.get());

    m_superKeyName = std::make_unique<SuperKeyName>();
    QCoreApplication::installTranslator(m_superKeyName.get());
    // The status item is there from the start; its commands reach features as the start-up makes
    // them, and do nothing before.
    m_statusItem = std::make_unique<StatusItem>(*m_model);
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
    // The shelf, Disk Doctor, the update check and the settings window install their commands
    // with their features.
}

AppDelegate::~AppDelegate()
{
    PasteGuard::setPasteboard(nullptr);
    // The windows go before the models and the engine their views read.
    m_peeker.reset();
    m_inboxPanel.reset();
    m_bubblePanel.reset();
    m_noticeCenter.reset();
    m_hotKeys.clear();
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
    m_toast.reset();
    AnimationPlayer::setLog(nullptr);
}

void AppDelegate::applicationDidFinishLaunching()
{
    if (m_launched)
        return;
    m_launched = true;
    const QPointer<AppDelegate> self(this);

    // Everything that needs the models is made here, once, in this order. A step whose feature is
    // not built yet is named in its place; that feature adds it there.
    //
    StartupTrace::mark("launch begins");
    //  1. the clipboard shelf (with the clipboard model);
    m_clipboard = std::make_unique<ClipboardModel>(
        ClipboardModel::Services{*m_platform.paths, *m_platform.log, *m_platform.clock, *m_platform.scheduler,
                                 *m_platform.pasteboard, QGuiApplication::desktopFileName()},
        *m_settings);
    m_engine->addImageProvider(ClipThumbnailProvider::providerId, new ClipThumbnailProvider);
    m_shelf = std::make_unique<ShelfPanelController>(
        ShelfPanelController::Services{*m_engine, *m_platform.floatingWindows, *m_platform.scheduler,
                                       *m_platform.screens, *m_platform.displays, *m_platform.clock,
                                       *m_platform.screenTools},
        *m_clipboard, *m_settings, *m_toast);
    StartupTrace::mark("clipboard shelf made");
    //  2. the widget context, with the widget models, and the disk cleaner's report;
    auto context = std::make_unique<WidgetContext>(*m_model);
    context->setClipboard(*m_clipboard);
    context->setAgents(m_agents.get());
    context->adoptCalendar(
        std::make_unique<CalendarModel>(*m_platform.calendars, *m_platform.clock, *m_platform.scheduler));
    context->adoptWeather(std::make_unique<WeatherModel>(*m_platform.defaults, *m_platform.clock, *m_platform.scheduler,
                                                         QString::fromLatin1(WeatherModel::mainPlaceKey),
                                                         WeatherModel::london()));
    context->adoptWorldClock(std::make_unique<WorldClockZones>(*m_platform.defaults));
    context->adoptSystem(
        std::make_unique<SystemMonitor>(*m_platform.systemCounters, *m_platform.clock, *m_platform.scheduler));
    context->adoptBattery(std::make_unique<BatteryReader>(*m_platform.systemCounters));
    context->adoptDownloads(std::make_unique<RecentDownloads>(m_platform.paths->downloads()));
    context->adoptAIUsage(std::make_unique<AIUsageModel>(*m_platform.paths, *m_platform.clock,
                                                         m_platform.usageFolderWatch.get()));
    context->adoptPomodoro(std::make_unique<PomodoroTimer>(
        PomodoroTimer::Services{*m_platform.defaults, *m_platform.clock, *m_platform.wakeTimers,
                                *m_platform.notifications, *m_platform.sounds}));
    context->adoptWater(std::make_unique<WaterTracker>(
        WaterTracker::Services{*m_platform.defaults, *m_platform.clock, *m_platform.notifications}));
    context->adoptStopwatch(std::make_unique<Stopwatch>(*m_platform.clock));
    context->adoptLive(std::make_unique<LiveModels>(
        m_platform.systemReaders, *m_platform.clock, *m_platform.scheduler,
        LiveModels::Devices{m_platform.audio.get(), m_platform.mediaPlayers.get(), m_platform.defaults.get(),
                            m_platform.appIconSource.get(), m_platform.workspace.get(),
                            m_platform.processApplications.get(), m_platform.paths.get(), m_platform.log.get()}));
    context->adoptTools(std::make_unique<ToolModels>(
        ToolModels::Services{*m_platform.paths, *m_platform.defaults, *m_platform.clock, *m_platform.scheduler,
                             *m_platform.log, *m_platform.pasteboard}));
    AnimationPlayer::setLog(m_platform.log.get());
    context->adoptBuddy(std::make_unique<Buddy>(
        *m_agents, Buddy::Services{*m_platform.clock, *m_platform.scheduler, *m_platform.screens}));
    ExtraModels::Services extraServices{*m_platform.defaults, *m_platform.clock,  *m_platform.scheduler,
                                        *m_platform.wakeTimers, *m_platform.sounds, *m_platform.paths,
                                        *m_platform.log};
    extraServices.calendars = m_platform.calendars.get();
    context->adoptExtras(std::make_unique<ExtraModels>(extraServices));
    // The utility tiles' toasts go through the context's action, installed below.
    const auto contextToast = [shown = context.get()](const QString& title, const QString& detail,
                                                      const QString& symbol) { shown->showToast(title, detail, symbol); };
    context->adoptUtilities(std::make_unique<UtilityModels>(
        std::make_unique<KeepAwake>(*m_platform.idleInhibitor), std::make_unique<SoundOutput>(*m_platform.audio),
        std::make_unique<ColorPicker>(*m_platform.screenTools, *m_clipboard, contextToast),
        std::make_unique<EmojiPalette>(EmojiPalette::Services{*m_platform.pasteboard, *m_platform.installedApplications,
                                                              *m_platform.workspace},
                                       contextToast)));
    context->adoptDisk(std::make_unique<DiskCleaner>(DiskCleaner::Services{m_platform.paths->home(), {}}));
    context->disk()->onFinish = [toast = QPointer<ToastController>(m_toast.get())](const QString& title,
                                                                                  const QString& message) {
        if (toast)
            toast->show(title, message, QStringLiteral("trash.fill"));
    };
    StartupTrace::mark("widget models made");
    //  3. Disk Doctor, whose finished scans become Buddy's "disk.found" notice once the notice
    //     center exists;
    m_diskDoctor = std::make_unique<DiskDoctor>(
        m_platform.paths->home(), context->disk(), context->buddy(),
        DiskDoctor::Services{.model = *m_platform.languageModel,
                             .clock = *m_platform.clock,
                             .scheduler = *m_platform.scheduler,
                             .dataHome = m_platform.paths->dataHome(),
                             .openURL = [](const QUrl& url) { return QDesktopServices::openUrl(url); },
                             .formatDate = [](const QDateTime& date) {
                                 return DateText().format(date, QStringLiteral("yMMMd"));
                             },
                             .reveal = m_platform.fileReveal.get()});
    m_diskDoctorWindow = std::make_unique<DiskDoctorController>(
        DiskDoctorController::Services{*m_engine, *m_platform.log}, *m_diskDoctor);
    m_statusItem->content().actions.openDiskDoctor = [self] {
        if (self)
            self->openDiskDoctor();
    };
    m_diskDoctor->onScanFinished = [self](qint64 freeableBytes) {
        if (!self || !self->m_noticeCenter)
            return;
        if (const auto notice = pellandrine::diskFoundNotice(freeableBytes, self->m_platform.clock->now()))
            self->m_noticeCenter->post(*notice);
    };
    //  4. the context's toast, clipboard, agents and assistant actions (the clipboard's with the shelf);
    context->setShowToast([toast = QPointer<ToastController>(m_toast.get())](
                              const QString& title, const QString& detail, const QString& symbol) {
        if (toast)
            toast->show(title, detail, symbol);
    });
    // The hot key, the clipboard tile and the URL scheme all toggle the shelf this way.
    context->setOpenClipboard([shelf = QPointer<ShelfPanelController>(m_shelf.get())] {
        if (shelf)
            shelf->toggleByCommand();
    });
    // The screenshot tile starts the desktop's screenshot tool the way the shelf's button does; the
    // platform lives as long as the process.
    context->setTakeScreenshot([tools = m_platform.screenTools.get()] {
        if (tools)
            tools->takeScreenshot();
    });
    // The menu's entry only opens: choosing it on an open shelf gives the shelf the keyboard again.
    m_statusItem->content().actions.openShelf = [shelf = QPointer<ShelfPanelController>(m_shelf.get())] {
        if (shelf)
            shelf->openByCommand();
    };
    context->setToggleAgents([self] {
        if (self)
            self->togglePanel(Panel::agents);
    });
    context->setOpenAssistant([self] {
        if (self)
            self->togglePanel(Panel::assistant);
    });
    //  5. the updater;
    const QString executable = QCoreApplication::applicationFilePath();
    m_updater = std::make_unique<Updater>(Updater::Services{
        *m_platform.defaults, *m_platform.clock, *m_platform.scheduler, *m_platform.log, UpdateBuild::version(),
        executable, m_platform.paths->cacheHome() + QStringLiteral("/Pellandrine/updates"),
        [executable] { return UpdateBuild::publicKey(executable); }, {}, {}});
    m_updateWindow = std::make_unique<UpdateWindowController>(*m_engine, *m_updater);
    m_updater->start();
    m_statusItem->content().actions.checkForUpdates = [updater = QPointer<Updater>(m_updater.get())] {
        if (updater)
            updater->checkForUpdates();
    };
    StartupTrace::mark("Disk Doctor and the updater made");
    //  6. the assistant, its popover and the context's ask-Buddy action;
    const BarPopover::Services popoverServices{*m_engine, *m_platform.floatingWindows, *m_platform.scheduler,
                                               *m_platform.screens};
    m_assistant = std::make_unique<Assistant>(
        *context, *context->buddy(),
        Assistant::Services{*m_platform.languageModel, *m_platform.clock, [self] {
                                // The Buddy tab holds the language model's settings.
                                if (!self || !self->m_settingsWindow)
                                    return;
                                self->m_settingsWindow->state().setTab(QStringLiteral("buddy"));
                                self->m_settingsWindow->open();
                            },
                            [clipboard = QPointer<ClipboardModel>(m_clipboard.get())](const QString& text) {
                                if (clipboard)
                                    clipboard->copyText(text);
                            }});
    m_assistantPanel = std::make_unique<BarPopover>(
        popoverServices, QStringLiteral("AssistantView"),
        QVariantMap{{QStringLiteral("assistant"), QVariant::fromValue(m_assistant.get())},
                    {QStringLiteral("buddy"), QVariant::fromValue(context->buddy())}},
        QSize(560, 420), QStringLiteral("Quorvelle Ask Buddy"));
    m_assistantPanel->controller().onVisibilityChange = [assistant = QPointer<Assistant>(m_assistant.get()),
                                                         buddy = QPointer<Buddy>(context->buddy())](bool visible) {
        if (buddy)
            buddy->setListening(visible);
        if (!assistant)
            return;
        if (visible)
            assistant->prepareForOpen();
        else
            assistant->panelClosed();
    };
    m_popovers.set(Panel::assistant, &m_assistantPanel->controller());
    context->setAskBuddy([self](const QString& question) {
        if (!self || !self->m_assistant || !self->m_assistantPanel)
            return;
        if (!self->m_assistantPanel->controller().presentation().isShown())
            self->togglePanel(Panel::assistant);
        self->m_assistant->send(question);
    });
    //  7. the widget-settings popover;
    m_widgetSettings = std::make_unique<WidgetSettingsState>();
    m_settingsPanel = std::make_unique<BarPopover>(
        popoverServices, QStringLiteral("WidgetSettingsView"),
        QVariantMap{{QStringLiteral("settingsState"), QVariant::fromValue(m_widgetSettings.get())},
                    {QStringLiteral("context"), QVariant::fromValue(context.get())}},
        WidgetSettingsState::size(std::nullopt), QStringLiteral("Quorvelle Widget Settings"));
    m_popovers.set(Panel::settings, &m_settingsPanel->controller());
    //  8. the welcome popover;
    m_welcome = std::make_unique<WelcomeGuide>(WelcomeGuide::Services{
        *m_platform.defaults, *m_platform.notifications, *m_platform.screens, &ClipboardAccess::isAllowed});
    m_welcomePanel = std::make_unique<BarPopover>(
        popoverServices, QStringLiteral("WelcomeView"),
        QVariantMap{{QStringLiteral("context"), QVariant::fromValue(context.get())},
                    {QStringLiteral("guide"), QVariant::fromValue(m_welcome.get())}},
        QSize(480, 500), QStringLiteral("Quorvelle Welcome"));
    m_popovers.set(Panel::welcome, &m_welcomePanel->controller());
    //  9. the context's widget-settings action;
    context->setOpenSettings([self](pellandrine::DockWidget widget, const QUuid& itemID) {
        // The disk tile has no settings card: its click opens Disk Doctor.
        if (widget == pellandrine::DockWidget::disk) {
            if (self)
                self->openDiskDoctor();
            return;
        }
        if (!self || !self->m_dock || !self->m_settingsPanel)
            return;
        DockPopoverController& popover = self->m_settingsPanel->controller();
        WidgetSettingsState& state = *self->m_widgetSettings;
        // Another tile of the same kind closes the settings rather than moving them.
        if (popover.presentation().isShown() && state.widget() == widget) {
            popover.hide();
            return;
        }
        self->m_popovers.closeForWidgetSettings();
        state.setWidget(widget);
        const QRectF bar = self->m_dock->barFrame();
        popover.show(bar, self->m_settings->dockEdge(), true, self->tileCentre(bar, itemID),
                     WidgetSettingsState::size(widget));
    });
    // 10. the translate popover and the context's translate action;
    m_translateState = std::make_unique<TranslateState>();
    m_translateModel = std::make_unique<TranslatePanel>(
        *m_translateState,
        TranslatePanel::Services{*m_platform.defaults, *m_platform.translationEngine, *m_platform.languageRecognizer,
                                 *m_platform.pasteboard, *m_platform.scheduler,
                                 [] { return QLocale::system().uiLanguages(); }, QLocale().name()},
        [self](const QString& translation) {
            if (!self || !self->m_clipboard)
                return;
            self->m_clipboard->copyText(translation);
            self->m_toast->show(QStringLiteral("Copied the translation"), translation, QStringLiteral("translate"));
        });
    m_translatePanel = std::make_unique<BarPopover>(
        popoverServices, QStringLiteral("TranslateView"),
        QVariantMap{{QStringLiteral("panel"), QVariant::fromValue(m_translateModel.get())}}, QSize(480, 452),
        QStringLiteral("Quorvelle Translate"));
    m_translatePanel->controller().onVisibilityChange = [panel = QPointer<TranslatePanel>(m_translateModel.get())](
                                                            bool visible) {
        if (!visible && panel)
            panel->panelClosed();
    };
    m_popovers.set(Panel::translate, &m_translatePanel->controller());
    // The tile hands over its own bar entry; the text is the clip on the clipboard now.
    context->setOpenTranslate([self](const QUuid& itemID) {
        if (!self || !self->m_dock || !self->m_translatePanel)
            return;
        DockPopoverController& popover = self->m_translatePanel->controller();
        if (popover.presentation().isShown()) {
            popover.hide();
            return;
        }
        self->m_popovers.closeForTranslate();
        std::optional<QString> text;
        if (self->m_clipboard) {
            const QUuid current = self->m_clipboard->currentItemID();
            for (const pellandrine::ClipItem& clip : self->m_clipboard->library().items) {
                if (clip.id == current) {
                    text = clip.text;
                    break;
                }
            }
        }
        // Set before the popover shows: the panel takes it over when it appears.
        self->m_translateState->setText(text);
        const QRectF bar = self->m_dock->barFrame();
        popover.show(bar, self->m_settings->dockEdge(), true, self->tileCentre(bar, itemID), QSize(480, 452));
    });
    // 11. Screen Notes and the context's capture action;
    m_screenNotes = std::make_unique<ScreenNotesController>(
        ScreenNotesController::Services{*m_engine, *m_platform.screens, *m_platform.screenCapture,
                                        *m_platform.floatingWindows, *m_platform.scheduler, *m_platform.log,
                                        *m_platform.clock, *m_platform.pasteboard, *m_platform.paths,
                                        *m_platform.fileReveal},
        [toast = QPointer<ToastController>(m_toast.get())](const QString& title, const QString& detail,
                                                           const QString& symbol) {
            if (toast)
                toast->show(title, detail, symbol);
        });
    context->setCaptureScreenNotes([self, notes = QPointer<ScreenNotesController>(m_screenNotes.get())] {
        if (self && notes)
            notes->captureScreen();
    });
    // 12. the agents popover;
    m_agentsView = std::make_unique<QQmlComponent>(m_engine.get());
    m_agentsView->setData("import Quorvelle\nAgentsPanelView {}\n", QUrl(QStringLiteral("qrc:/agents/AgentsPopover")));
    m_agentsPanel = std::make_unique<DockPopoverController>(
        *m_platform.floatingWindows, *m_platform.scheduler, *m_platform.screens, *m_agentsView,
        QVariantMap{{QStringLiteral("agents"), QVariant::fromValue(m_agents.get())}}, QSize(620, 320));
    m_popovers.set(Panel::agents, m_agentsPanel.get());
    // 13. the gallery popover, with the bar's edit mode following it;
    m_gallery = std::make_unique<WidgetGallery>(*m_model);
    m_customizePanel = std::make_unique<BarPopover>(
        popoverServices, QStringLiteral("CustomizeView"),
        QVariantMap{{QStringLiteral("context"), QVariant::fromValue(context.get())},
                    {QStringLiteral("gallery"), QVariant::fromValue(m_gallery.get())}},
        QSize(760, 480), QStringLiteral("Quorvelle Widgets"));
    m_customizePanel->controller().onVisibilityChange = [self](bool visible) {
        if (!self)
            return;
        self->m_model->setEditingDock(visible);
        // The bar stays out while the gallery is open, to drop widgets on.
        if (visible)
            self->revealBar();
    };
    m_popovers.set(Panel::customize, &m_customizePanel->controller());
    StartupTrace::mark("popovers made");
    // 14. the bar, whose "Customize Dock…" toggles the gallery;
    auto dock = std::make_unique<DockPanelController>(
        DockPanelController::Services{*m_engine, *m_platform.floatingWindows, *m_platform.scheduler,
                                      *m_platform.screens, *m_platform.displays, *m_platform.clock},
        *m_settings, *context);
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
    // 16. Buddy's notices, whose bubble and inbox join the popovers; the inbox toggle of the
    //     context closes the application's popovers first;
    m_noticeCenter = std::make_unique<BuddyNoticeCenter>(
        *context, *m_settings, std::make_unique<DockNoticeBar>(dock.get()),
        BuddyNoticeCenter::Services{*m_platform.clock, *m_platform.scheduler, *m_platform.defaults,
                                    *m_platform.workspace, [](const QUrl& url) { return WebLink().open(url); },
                                    m_platform.frontApplication.get()});
    m_bubblePanel = std::make_unique<BarPopover>(
        popoverServices, QStringLiteral("BuddyBubbleView"),
        QVariantMap{{QStringLiteral("center"), QVariant::fromValue(m_noticeCenter.get())}},
        BuddyNoticeCenter::bubbleSize, QStringLiteral("Quorvelle Buddy"));
    m_noticeCenter->setBubblePanel(std::make_unique<DockNoticePopover>(&m_bubblePanel->controller()));
    m_inboxPanel = std::make_unique<BarPopover>(
        popoverServices, QStringLiteral("BuddyInboxView"),
        QVariantMap{{QStringLiteral("center"), QVariant::fromValue(m_noticeCenter.get())}},
        BuddyNoticeCenter::inboxSize, QStringLiteral("Quorvelle Buddy's notes"));
    m_noticeCenter->setInboxPanel(std::make_unique<DockNoticePopover>(&m_inboxPanel->controller()));
    m_popovers.setNoticePanels(&m_bubblePanel->controller(), &m_inboxPanel->controller());
    m_noticeCenter->isOtherPanelOpen = [self] { return self && self->m_popovers.isOtherPanelOpen(); };
    // Buddy's "Clean Up" on a disk notice opens Disk Doctor.
    m_noticeCenter->openDiskCleanup = [self] {
        if (self)
            self->openDiskDoctor();
    };
    context->setOpenBuddyInbox([self] {
        if (!self || !self->m_noticeCenter)
            return;
        self->m_popovers.closeForInbox();
        self->m_noticeCenter->toggleInbox();
    });
    // 17. the context peeker on its 10-second timer; each check ends in the notice center's tick;
    m_peeker = std::make_unique<ContextPeeker>(
        *m_agents, *context->calendar(), *context->water(), *m_settings,
        [bar = QPointer<DockPanelController>(dock.get())] {
            if (bar)
                bar->peek(6);
        });
    m_peeker->onCheck = [center = QPointer<BuddyNoticeCenter>(m_noticeCenter.get())](const QDateTime& now) {
        if (center)
            center->tick(now);
    };
    m_peeker->start(*m_platform.clock);
    // 18. the extras' peek, and the bar's length limit and holding test;
    context->extras()->setPeek([settings = QPointer<AppSettings>(m_settings.get()),
                                bar = QPointer<DockPanelController>(dock.get())](double seconds, bool force) {
        if (!force && (!settings || !settings->barPeeksForContext()))
            return;
        if (bar)
            bar->peek(seconds);
    });
    dock->onMaxLength = [limits = QPointer<BarLimits>(&context->barLimits())](double length) {
        if (limits)
            limits->setMaxLength(length);
    };
    dock->isHoldingOpen = [self] { return self && self->m_popovers.isHoldingOpen(); };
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
    if (Buddy::hasAnimationFile() && !m_platform.defaults->boolValue(QStringLiteral("buddyAdded"))) {
        m_model->addWidgetToEveryProfile(QStringLiteral("buddy"));
        m_platform.defaults->setBool(QStringLiteral("buddyAdded"), true);
    }
    // 23. the widget context is kept;
    m_context = std::move(context);
    // 24. the agents refresh begins, with the notification request and the AI usage model;
    m_agents->start();
    m_context->aiUsage()->start();
    // 25. a first launch opens the welcome guide 0.6 s later, with the bar out beside it.
    if (!WelcomeGuide::isDone(*m_platform.defaults)) {
        m_platform.scheduler->after(WelcomeGuide::launchDelay, this, [self] {
            if (!self)
                return;
            self->revealBar();
            self->togglePanel(Panel::welcome);
        });
    }
    StartupTrace::mark("models started");
    // The settings window, made on the first "Settings…" and kept from then on.
    m_settingsWindow = std::make_unique<SettingsWindowController>(
        SettingsWindowController::Services{.engine = *m_engine,
                                           .defaults = *m_platform.defaults,
                                           .scheduler = *m_platform.scheduler,
                                           .applications = *m_platform.installedApplications,
                                           .log = *m_platform.log,
                                           .clock = *m_platform.clock,
                                           .notifications = *m_platform.notifications,
                                           .languageModel = *m_platform.languageModel,
                                           .clipboardAccess = ClipboardAccess::describe(),
                                           .updater = m_updater.get(),
                                           .hookFiles = m_context->aiUsage()->hookFiles(),
                                           .locale = QLocale(),
                                           .zone = QTimeZone::systemTimeZone()},
        *m_model, *m_settings, *m_clipboard, *m_agents);
    m_statusItem->content().actions.openSettings = [window = QPointer<SettingsWindowController>(m_settingsWindow.get())] {
        if (window)
            window->open();
    };
    StartupTrace::mark("launch done");
}

std::optional<double> AppDelegate::tileCentre(const QRectF& bar, const QUuid& itemID) const
{
    // Without a recorded frame the popover centres on the bar. The tiles sit 8 points in from the
    // bar's edge.
    if (!m_context)
        return std::nullopt;
    const auto frame = m_context->tileFrames().constFind(itemID);
    if (frame == m_context->tileFrames().cend())
        return std::nullopt;
    return bar.left() + 8 + frame->center().x();
}

void AppDelegate::openDiskDoctor()
{
    if (m_diskDoctorWindow)
        m_diskDoctorWindow->open();
}

void AppDelegate::registerHotKeys(WidgetContext& context)
{
    constexpr quint8 ctrlAltSuper = KeyCombination::control | KeyCombination::alt | KeyCombination::super;
    const auto add = [this](KeyCombination combination, std::function<void()> action) {
        m_hotKeys.push_back(
            std::make_unique<HotKey>(*m_platform.hotKeys, *m_platform.log, combination, std::move(action)));
    };
    const QPointer<WidgetContext> weakContext(&context);
    const QPointer<AppDelegate> self(this);
    // Alt+Super+V toggles the clipboard shelf, as the context's clipboard action does.
    add({'V', KeyCombination::alt | KeyCombination::super}, [weakContext] {
        if (weakContext)
            weakContext->openClipboard();
    });
    add({'D', ctrlAltSuper}, [self] {
        if (self)
            self->toggleBarOpen();
    });
    add({'N', ctrlAltSuper}, [weakContext] {
        if (weakContext)
            weakContext->captureScreenNotes();
    });
    for (int n = 1; n <= 9; ++n)
        add({char('0' + n), ctrlAltSuper}, [self, n] {
            if (self)
                self->copyPinnedClip(n);
        });
}

void AppDelegate::copyPinnedClip(int n)
{
    if (!m_clipboard)
        return;
    const std::optional<pellandrine::ClipItem> clip = m_clipboard->copyPinned(n);
    if (!clip)
        return;
    m_toast->show(QStringLiteral("Copied pinned ") + QString::number(n), clip->text.value_or(QStringLiteral("Image")),
                  QStringLiteral("star.fill"));
}

void AppDelegate::togglePanel(Panel panel)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (!m_dock)
        return;
    DockPopoverController* popover = m_popovers.get(panel);
    if (!popover)
        return;
    m_popovers.closeAllBut(panel);
    popover->toggle(m_dock->barFrame(), m_settings->dockEdge(), true);
}

void AppDelegate::toggleBarOpen()
{
    if (!m_dock)
        return;
    const bool open = !m_dock->isToggledOpen();
    m_dock->setToggledOpen(open);
    m_dock->setRevealed(open);
    m_dock->clearOutsideSince();
    m_dock->updateVisibility();
}

void AppDelegate::revealBar()
{
    if (!m_dock)
        return;
    m_dock->setRevealed(true);
    m_dock->clearOutsideSince();
    m_dock->updateVisibility();
}

void AppDelegate::handleOpenURLs(const QStringList& urls)
{
    Q_ASSERT(QThread::currentThread() == thread());
    for (const QString& url : urls) {
        const std::optional<SchemeCommand> command = SchemeCommand::parse(url);
        if (!command)
            continue;
        switch (command->kind) {
        case SchemeCommand::Kind::clipboard:
            // The same toggle as the clipboard tile's, which the shelf installs.
            if (m_context)
                m_context->openClipboard();
            break;
        case SchemeCommand::Kind::agents:
            togglePanel(Panel::agents);
            break;
        case SchemeCommand::Kind::customize:
            togglePanel(Panel::customize);
            break;
        case SchemeCommand::Kind::welcome:
            togglePanel(Panel::welcome);
            break;
        case SchemeCommand::Kind::assistant:
            revealBar();
            togglePanel(Panel::assistant);
            break;
        case SchemeCommand::Kind::pin:
            // No match returns to the automatic choice by display.
            m_model->setPinnedProfileID(SchemeCommand::pinTarget(m_model->profiles(), command->name).value_or(QUuid()));
            break;
        }
    }
}

} // namespace quorvelle
