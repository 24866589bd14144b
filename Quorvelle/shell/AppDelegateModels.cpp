/*
 * Builds the features' models and windows from the platform's services and wires them to each
 * other through callbacks. The steps depend on their order: the shelf comes first because the
 * widget context borrows its clipboard, Disk Doctor then takes its disk cleaner and Buddy from
 * that context, and the context's actions need the shelf. The updater has to exist before the
 * settings window, which is handed a pointer to it. Callbacks that can outlive their target mostly
 * hold a QPointer and test it, so a late call does nothing. What is made later in the start-up,
 * such as the popovers and the disk notice, is looked up through the delegate at the moment of the
 * call.
 */
#include "AppDelegate.h"

#include "StartupTrace.h"
#include "StatusItem.h"
#include "dock/kit/AnimationPlayer.h"
#include "clipboard/ClipThumbnailProvider.h"
#include "clipboard/ClipboardPreferences.h"
#include "time/DateText.h"
#include "time/UserLocale.h"
#include "diskdoctor/DiskDoctor.h"
#include "diskdoctor/DiskDoctorController.h"
#include "dock/AppModel.h"
#include "dock/AppSettings.h"
#include "clipboard/ShelfPanelController.h"
#include "dock/TileViews.h"
#include "dock/ToastController.h"
#include "shell/WidgetContext.h"
#include "notices/DiskFoundNote.h"
#include "platform/ClipboardAccess.h"
#include "platform/Platform.h"
#include "settings/SettingsWindowController.h"
#include "updates/UpdateBuild.h"
#include "updates/UpdateWindowController.h"
#include "updates/Updater.h"


#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QTimeZone>
#include "platform/DetachedStart.h"
#include <QtGui/QGuiApplication>

namespace quorvelle {

// The start-up's steps that make the features' models and their windows: the clipboard shelf, the
// widget context with the widget models, Disk Doctor, the context's actions, the updater and the
// settings window.

void AppDelegate::makeShelf()
{
    //  1. the clipboard shelf (with the clipboard model);
    m_clipboard = std::make_unique<ClipboardModel>(
        ClipboardModel::Services{*m_platform.paths, *m_platform.log, *m_platform.clock, *m_platform.scheduler,
                                 *m_platform.pasteboard, QGuiApplication::desktopFileName()},
        *m_clipboardPreferences);
    // The engine takes ownership of an image provider, so the plain new needs no delete. It is
    // registered before the shelf is made, so that image addresses under this id can be resolved
    // from the shelf's first content on.
    m_engine->addImageProvider(ClipThumbnailProvider::providerId, new ClipThumbnailProvider);
    // The shelf is given the clipboard model, its preferences and the toast by dereferencing the
    // members, so all three must exist by now.
    m_shelf = std::make_unique<ShelfPanelController>(
        ShelfPanelController::Services{*m_engine, *m_platform.floatingWindows, *m_platform.scheduler,
                                       *m_platform.screens, *m_platform.displays, *m_platform.clock,
                                       *m_platform.screenTools},
        *m_clipboard, *m_clipboardPreferences, *m_toast);
}

// Needs the app model, the agents model, the toast and the shelf's clipboard to be made already.
// The caller receives the ownership, so the steps here work on the local pointer and not on
// m_context.
std::unique_ptr<WidgetContext> AppDelegate::makeWidgetContext()
{
    //  2. the widget context, with the widget models, and the disk cleaner's report;
    auto context = std::make_unique<WidgetContext>(*m_model);
    // The clipboard and the agents are lent: the delegate goes on owning both. The adopt calls
    // that follow are different, as each hands over a unique_ptr and with it the ownership of the
    // model.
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
    context->adoptAIUsage(std::make_unique<AIUsageModel>(*m_platform.paths, *m_platform.clock, *m_platform.scheduler,
                                                         m_platform.usageFolderWatch.get()));
    context->adoptPomodoro(std::make_unique<PomodoroTimer>(
        PomodoroTimer::Services{*m_platform.defaults, *m_platform.clock, *m_platform.wakeTimers,
                                *m_platform.notifications, *m_platform.sounds}));
    context->adoptWater(std::make_unique<WaterTracker>(
        WaterTracker::Services{*m_platform.defaults, *m_platform.clock, *m_platform.notifications}));
    context->adoptStopwatch(std::make_unique<Stopwatch>(*m_platform.clock));
    // The devices go in as plain pointers, so one that the platform does not have reaches
    // LiveModels as null. The clock and the scheduler are dereferenced here and must exist.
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
        *m_agents, Buddy::Services{*m_platform.clock, *m_platform.scheduler, *m_platform.screens,
                                         m_platform.pointerMotion.get()}));
    ExtraModels::Services extraServices{*m_platform.defaults, *m_platform.clock,  *m_platform.scheduler,
                                        *m_platform.wakeTimers, *m_platform.sounds, *m_platform.paths,
                                        *m_platform.log};
    // Calendars are a pointer set apart from the braced services. It has to be filled in before
    // the next line, where ExtraModels is constructed from the struct.
    extraServices.calendars = m_platform.calendars.get();
    context->adoptExtras(std::make_unique<ExtraModels>(extraServices));
    // The utility tiles' toasts go through the context's action, installed below.
    const auto contextToast = [shown = context.get()](const QString& title, const QString& detail,
                                                      const QString& symbol) { shown->showToast(title, detail, symbol); };
    // contextToast holds a raw pointer to the context. Returning the unique_ptr moves the
    // ownership and not the object, so that address stays valid, and the models given the callback
    // are themselves handed to the context.
    context->adoptDownloads(
        std::make_unique<RecentDownloads>(m_platform.paths->downloads(), *m_platform.workspace, contextToast));
    context->adoptUtilities(std::make_unique<UtilityModels>(
        std::make_unique<KeepAwake>(*m_platform.idleInhibitor, contextToast), std::make_unique<SoundOutput>(*m_platform.audio),
        std::make_unique<ColorPicker>(*m_platform.screenTools, *m_clipboard, contextToast),
        std::make_unique<EmojiPalette>(EmojiPalette::Services{*m_platform.pasteboard, *m_platform.installedApplications,
                                                              *m_platform.workspace},
                                       contextToast)));
    // "Show my calendar" with no calendar found, and the month's click with no calendar program.
    QObject::connect(context->calendar(), &CalendarModel::unavailable, context.get(),
        [contextToast](const QString& title, const QString& detail) {
            // The signal brings a title and a detail, and the symbol is added here. The context is
            // the connection's receiver, so Qt drops the connection when the context is destroyed
            // and the raw pointer inside contextToast is not used after that.
            contextToast(title, detail, QStringLiteral("calendar"));
        });
    context->adoptDisk(std::make_unique<DiskCleaner>(DiskCleaner::Services{m_platform.paths->home(), {}}));
    // This goes straight to the toast controller rather than through the context's action, so it
    // does not depend on setContextActions having run.
    context->disk()->onFinish = [toast = QPointer<ToastController>(m_toast.get())](const QString& title,
                                                                                  const QString& message) {
        if (toast)
            toast->show(title, message, QStringLiteral("trash.fill"));
    };
    // A tile whose room names a view or a model that is not there is simply not drawn: say which.
    for (const QString& fault : TileViews::faults(*context->metaObject()))
        m_platform.log->write(QStringLiteral("A tile declaration"), fault);
    // Faults in the tile declarations are logged and do not stop the start-up: the context is
    // returned either way.
    return context;
}

// The context must already have adopted its disk cleaner and Buddy, since both are fetched from it
// here and passed to Disk Doctor.
void AppDelegate::makeDiskDoctor(WidgetContext& context)
{
    const QPointer<AppDelegate> self(this);
    //  3. Disk Doctor, whose finished scans become Buddy's "disk.found" notice once the notice
    //     center exists;
    m_diskDoctor = std::make_unique<DiskDoctor>(
        m_platform.paths->home(), context.disk(), context.buddy(),
        DiskDoctor::Services{.model = *m_platform.languageModel,
                             .clock = *m_platform.clock,
                             .scheduler = *m_platform.scheduler,
                             .dataHome = m_platform.paths->dataHome(),
                             .openURL = [](const QUrl& url) { return DetachedStart::openUrl(url); },
                             .formatDate = [](const QDateTime& date) {
                                 return DateText().format(date, QStringLiteral("yMMMd"));
                             },
                             .reveal = m_platform.fileReveal.get(),
                             .showToast = [shown = QPointer<WidgetContext>(&context)](const QString& title,
                                                                                     const QString& detail,
                                                                                     const QString& symbol) {
                                 // The message takes two hops: Disk Doctor calls the context, and
                                 // the context calls the toast callback that setContextActions
                                 // installs.
                                 if (shown)
                                     shown->showToast(title, detail, symbol);
                             }});
    // The window's controller refers to the Disk Doctor model, so the model is made first.
    m_diskDoctorWindow = std::make_unique<DiskDoctorController>(
        DiskDoctorController::Services{*m_engine, *m_platform.log}, *m_diskDoctor);
    m_statusItem->content().actions.openDiskDoctor = [self] {
        if (self)
            self->openDiskDoctor();
    };
    // m_diskFoundNote is read through self when a scan ends, not captured now, because makeNotices
    // creates it later. Capturing its pointer here would keep a null for good. A scan that ends
    // before the note exists is dropped without a notice.
    m_diskDoctor->onScanFinished = [self](qint64 freeableBytes) {
        if (self && self->m_diskFoundNote)
            self->m_diskFoundNote->scanFinished(freeableBytes, self->m_platform.clock->now());
    };
    // Looked up late for the same reason as above. This call passes the remaining bytes without a
    // time, while a finished scan is stamped with the clock's present time.
    m_diskDoctor->onFreeableLeft = [self](qint64 freeableBytes) {
        if (self && self->m_diskFoundNote)
            self->m_diskFoundNote->freeableLeft(freeableBytes);
    };
}

// Must run after makeShelf. The toast and shelf pointers are captured by value here, so a shelf
// made or replaced afterwards would not be reached and its actions would do nothing. The panel
// actions go through self instead, which lets makePopovers come later.
void AppDelegate::setContextActions(WidgetContext& context)
{
    const QPointer<AppDelegate> self(this);
    //  4. the context's toast, clipboard, agents and assistant actions (the clipboard's with the shelf);
    context.setShowToast([toast = QPointer<ToastController>(m_toast.get())](
                             const QString& title, const QString& detail, const QString& symbol) {
        if (toast)
            toast->show(title, detail, symbol);
    });
    // The hot key, the clipboard tile and the URL scheme all toggle the shelf this way.
    context.registerAction(QStringLiteral("clipboard.toggle"),
                           [shelf = QPointer<ShelfPanelController>(m_shelf.get())](const QVariantList&) {
        if (shelf)
            shelf->toggleByCommand();
    });
    // The screenshot tile starts the desktop's screenshot tool the way the shelf's button does; the
    // platform lives as long as the process.
    context.registerAction(QStringLiteral("screennotes.screenshot"),
                           [tools = m_platform.screenTools.get()](const QVariantList&) {
        if (tools)
            tools->takeScreenshot();
    });
    // The menu's entry only opens: choosing it on an open shelf gives the shelf the keyboard again.
    m_statusItem->content().actions.openShelf = [shelf = QPointer<ShelfPanelController>(m_shelf.get())] {
        if (shelf)
            shelf->openByCommand();
    };
    // togglePanel returns without effect while there is no bar or no popover is registered for the
    // panel, so the action can be registered before either is made. The arguments are ignored.
    context.registerAction(QStringLiteral("agents.toggle"), [self](const QVariantList&) {
        if (self)
            self->togglePanel(Panel::agents);
    });
    // Unlike the assistant link in handleOpenURLs, this does not reveal the bar before toggling
    // the panel.
    context.registerAction(QStringLiteral("assistant.toggle"), [self](const QVariantList&) {
        if (self)
            self->togglePanel(Panel::assistant);
    });
    // With the delegate gone the answer is false, the same as showBarMenu gives when there is no
    // bar or the status item is in the tray.
    context.setShowBarMenu(
        [self](const QUuid& itemID, const QRect& tile) { return self && self->showBarMenu(itemID, tile); });
}

void AppDelegate::makeUpdater()
{
    //  5. the updater;
    const QString executable = QCoreApplication::applicationFilePath();
    // The services are given by position, so their order must match the struct. The update folder
    // is plain text joining: a cache home of /home/me/.cache gives
    // /home/me/.cache/Pellandrine/updates. The public key is passed as a function, which leaves
    // the moment of fetching it to the updater, and it captures the path by value because the
    // local variable ends with this method.
    m_updater = std::make_unique<Updater>(Updater::Services{
        *m_platform.defaults, *m_platform.clock, *m_platform.scheduler, *m_platform.log, UpdateBuild::version(),
        executable, m_platform.paths->cacheHome() + QStringLiteral("/Pellandrine/updates"),
        [executable] { return UpdateBuild::publicKey(executable); }, {}, {}});
    // The window is made before start() is called, so it is already attached to the updater when
    // the updater begins its work.
    m_updateWindow = std::make_unique<UpdateWindowController>(*m_engine, *m_updater);
    m_updater->start();
    // The menu's entry holds the updater itself rather than the delegate, so replacing m_updater
    // later would leave this entry without effect.
    m_statusItem->content().actions.checkForUpdates = [updater = QPointer<Updater>(m_updater.get())] {
        if (updater)
            updater->checkForUpdates();
    };
}

// Needs m_context to be set and to have its AI usage model, whose hook files are fetched here. The
// updater's pointer is also read once, so calling this before makeUpdater would give the window
// null with nothing here to correct it later. The locale, time zone and number format are likewise
// those in force at the time of this call.
void AppDelegate::makeSettingsWindow()
{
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
                                           .translationEngine = *m_platform.translationEngine,
                                           .clipboardAccess = ClipboardAccess::describe(),
                                           .updater = m_updater.get(),
                                           .hookFiles = m_context->aiUsage()->hookFiles(),
                                           .locale = UserLocale::time(),
                                           .zone = QTimeZone::systemTimeZone(),
                                           .numbers = UserLocale::numbers()},
        *m_model,
        SettingsWindowController::Settings{*m_settings, *m_clipboardPreferences, *m_agentsPreferences,
                                           *m_buddyPreferences},
        *m_clipboard, *m_agents);
}

} // namespace quorvelle
