#pragma once

#include "dock/kit/AppIcons.h"
#include "BarPopovers.h"

#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QUuid>
#include <QtCore/QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QQmlComponent;
class QQmlEngine;

namespace quorvelle {

class AgentsModel;
class AgentsPreferences;
class AppModel;
class AppSettings;
class Assistant;
class BarPopover;
class BuddyNoticeCenter;
class DiskFoundNote;
class BuddyPreferences;
class ClipboardModel;
class ClipboardPreferences;
class ContextPeeker;
class DiskDoctor;
class DiskDoctorController;
class DockPanelController;
class ApplicationKeys;
class SettingsWindowController;
class ScreenNotesController;
class ShelfPanelController;
class SlicedIncubation;
class TranslateState;
class TranslatePanel;
class UpdateWindowController;
class Updater;
class WelcomeGuide;
class HotKey;
class StatusItem;
template <typename T>
class StoredSetting;
class SuperKeyName;
class SaveWatch;
class ToastController;
class WidgetContext;
class WidgetGallery;
class WidgetSettingsState;
struct Platform;

// The composition root: makes every long-lived object once, in a fixed order, owns it for the
// life of the process and wires the features to each other. Nothing it makes is replaced or torn
// down before the process ends.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    using Panel = BarPopovers::Panel;

    // Makes the toast, takes over the former version's data, then makes the settings, the
    // application model and the status item.
    explicit AppDelegate(Platform& platform, QObject* parent = nullptr);
    // Saves once more what a full disk kept from its files (SaveWatch), then lets everything go.
    ~AppDelegate() override;

    // How long the quit waits for that last save.
    static constexpr std::chrono::milliseconds kQuitSaveGrace{5000};

    // The start-up sequence, once the event loop runs; later calls do nothing.
    void applicationDidFinishLaunching();

    // The engine every view of the application is made in.
    [[nodiscard]] QQmlEngine& engine() { return *m_engine; }
    [[nodiscard]] ToastController& toast() { return *m_toast; }
    [[nodiscard]] AppSettings& settings() { return *m_settings; }
    [[nodiscard]] ClipboardPreferences& clipboardPreferences() { return *m_clipboardPreferences; }
    [[nodiscard]] AppModel& model() { return *m_model; }
    // Buddy has joined the bar once: the start-up puts him in front of every profile only before.
    [[nodiscard]] bool buddyAdded() const;
    // Made by the start-up, before the widget context.
    [[nodiscard]] ClipboardModel* clipboard() const { return m_clipboard.get(); }
    [[nodiscard]] AgentsModel& agents() { return *m_agents; }
    [[nodiscard]] AppIcons& appIcons() { return m_appIcons; }
    [[nodiscard]] StatusItem& statusItem() { return *m_statusItem; }
    // The bar's popovers; each feature adds its own as the start-up makes it.
    [[nodiscard]] BarPopovers& popovers() { return m_popovers; }
    // Empty until the start-up has made them.
    [[nodiscard]] DockPanelController* dock() const { return m_dock.get(); }
    [[nodiscard]] ShelfPanelController* shelf() const { return m_shelf.get(); }
    [[nodiscard]] WidgetContext* context() const { return m_context.get(); }
    [[nodiscard]] ContextPeeker* peeker() const { return m_peeker.get(); }
    // Buddy's notices, made by the start-up after the bar.
    [[nodiscard]] BuddyNoticeCenter* noticeCenter() const { return m_noticeCenter.get(); }
    // Ask Buddy's conversation, made by the start-up.
    [[nodiscard]] Assistant* assistant() const { return m_assistant.get(); }
    // Disk Doctor's model, made by the start-up with the context's cleaner and Buddy.
    [[nodiscard]] DiskDoctor* diskDoctor() const { return m_diskDoctor.get(); }
    // The one Disk Doctor window's owner, made with the model; the status menu's "Disk Doctor…",
    // the disk tile and Buddy's cleanup notice open it.
    [[nodiscard]] DiskDoctorController* diskDoctorWindow() const { return m_diskDoctorWindow.get(); }
    // Opens the Disk Doctor window, or brings it to the front.
    void openDiskDoctor();
    // Opens the settings window, or brings it to the front; nothing before the start-up made it.
    void openSettings();
    // Made by the start-up; the context's capture action and the hot key reach it.
    [[nodiscard]] ScreenNotesController* screenNotes() const { return m_screenNotes.get(); }
    // Made by the start-up with the clipboard model; the status menu's "Settings…" opens it.
    [[nodiscard]] SettingsWindowController* settingsWindow() const { return m_settingsWindow.get(); }
    // Made and started by the start-up; the status menu's "Check for Updates…" asks it.
    [[nodiscard]] Updater* updater() const { return m_updater.get(); }
    // In the order they were registered; a refused one stays in the list and never fires.
    [[nodiscard]] const std::vector<std::unique_ptr<HotKey>>& hotKeys() const { return m_hotKeys; }

    // Opens or closes one popover at the bar, closing every other one first. Does nothing before
    // the bar exists or while the popover has not been made.
    void togglePanel(Panel panel);
    // The hot key's toggle: brings the bar out and keeps it there whatever the pointer does, or
    // lets it go again.
    void toggleBarOpen();
    // Carries out the commands of the "pellandrine" URL scheme, in the given order. Anything else
    // (other arguments, other schemes, unknown commands, malformed links) is skipped silently.
    void handleOpenURLs(const QStringList& urls);
    // A later start of the program, with its arguments: links are carried out; a start with none
    // is the user asking for Quorvelle again, and the settings come up (the only window a user
    // can call up without a tray).
    void handleLaterStart(const QStringList& arguments);

private:
    // The start-up's steps, in the order applicationDidFinishLaunching takes them. The widget
    // context and the bar are handed from step to step and kept only once every step has made
    // what reads them.
    void makeShelf();
    [[nodiscard]] std::unique_ptr<WidgetContext> makeWidgetContext();
    void makeDiskDoctor(WidgetContext& context);
    void setContextActions(WidgetContext& context);
    void makeUpdater();
    void makePopovers(WidgetContext& context);
    // Runs `step` on the event loop right after the bar's first frame is on screen; right after
    // the start-up when the bar is not shown.
    void afterBarsFirstFrame(std::function<void()> step);
    [[nodiscard]] std::unique_ptr<DockPanelController> makeBar(WidgetContext& context);
    void makeNotices(WidgetContext& context, DockPanelController& dock);
    void followBar(WidgetContext& context, DockPanelController& dock);
    void makeSettingsWindow();

    // Without a tray, the bar's right-click shows the status menu's commands (after "Remove from
    // Bar" for an entry); with one, false leaves the bar its own menu. At the pointer, or beside
    // `tile` (on the screen) when one is given.
    bool showBarMenu(const QUuid& itemID, const QRect& tile = QRect());
    // Out from the edge now, left to the bar's own rules to hide again later.
    void revealBar();
    void registerHotKeys(WidgetContext& context);
    // Puts pinned clip n on the clipboard and says so; nothing when there is no such clip.
    void copyPinnedClip(int n);
    // Where a popover asked for by the bar entry `itemID` centres along the bar: over its tile.
    [[nodiscard]] std::optional<double> tileCentre(const QRectF& bar, const QUuid& itemID) const;

    Platform& m_platform;
    AppIcons m_appIcons;
    // Makes the shelf's view a slice at a time after the bar is on screen.
    std::unique_ptr<SlicedIncubation> m_incubation;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<ToastController> m_toast;
    std::unique_ptr<SaveWatch> m_saveWatch;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<ClipboardPreferences> m_clipboardPreferences;
    std::unique_ptr<AgentsPreferences> m_agentsPreferences;
    std::unique_ptr<BuddyPreferences> m_buddyPreferences;
    std::unique_ptr<StoredSetting<bool>> m_buddyAdded;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<AgentsModel> m_agents;
    std::unique_ptr<SuperKeyName> m_superKeyName;
    std::unique_ptr<StatusItem> m_statusItem;
    // The bar's menu while no tray shows the status item; shares the status menu's commands.
    std::unique_ptr<QMenu> m_barMenu;
    std::unique_ptr<ApplicationKeys> m_applicationKeys;
    BarPopovers m_popovers;
    std::unique_ptr<ClipboardModel> m_clipboard;
    // The agents popover and the view it makes each time it opens.
    std::unique_ptr<QQmlComponent> m_agentsView;
    std::unique_ptr<DockPopoverController> m_agentsPanel;
    std::unique_ptr<ShelfPanelController> m_shelf;
    // Made by the start-up. The context goes last: everything else may hold on to it.
    std::unique_ptr<WidgetContext> m_context;
    std::unique_ptr<WidgetSettingsState> m_widgetSettings;
    // Reads the context's cleaner and Buddy; goes before the context.
    std::unique_ptr<DiskDoctor> m_diskDoctor;
    // Its window reads the model; goes before it.
    std::unique_ptr<DiskDoctorController> m_diskDoctorWindow;
    // Ask Buddy and its popover.
    std::unique_ptr<Assistant> m_assistant;
    std::unique_ptr<BarPopover> m_assistantPanel;
    std::unique_ptr<BarPopover> m_settingsPanel;
    // The translate state lives as long as the process; the popover shows it.
    std::unique_ptr<TranslateState> m_translateState;
    std::unique_ptr<TranslatePanel> m_translateModel;
    std::unique_ptr<BarPopover> m_translatePanel;
    // What the welcome popover's view shows; outlives the popover, whose view tells it when it goes.
    std::unique_ptr<WelcomeGuide> m_welcome;
    std::unique_ptr<BarPopover> m_welcomePanel;
    std::unique_ptr<ScreenNotesController> m_screenNotes;
    std::unique_ptr<WidgetGallery> m_gallery;
    std::unique_ptr<BarPopover> m_customizePanel;
    std::unique_ptr<DockPanelController> m_dock;
    // Reads the context's models; goes before them.
    std::unique_ptr<ContextPeeker> m_peeker;
    // Reads the context's models too; its bubble's view reads it and goes first.
    std::unique_ptr<BuddyNoticeCenter> m_noticeCenter;
    // Disk Doctor's note in the center, kept to what the last scan left to free.
    std::unique_ptr<DiskFoundNote> m_diskFoundNote;
    std::unique_ptr<BarPopover> m_bubblePanel;
    std::unique_ptr<BarPopover> m_inboxPanel;
    std::unique_ptr<SettingsWindowController> m_settingsWindow;
    std::unique_ptr<Updater> m_updater;
    std::unique_ptr<UpdateWindowController> m_updateWindow;
    std::vector<std::unique_ptr<HotKey>> m_hotKeys;
    bool m_launched = false;
};

} // namespace quorvelle
