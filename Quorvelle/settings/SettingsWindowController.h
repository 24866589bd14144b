#pragma once

#include <PellandrineCore/agents/ClaudeHookFiles.h>

#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QTimeZone>
#include <QtCore/QString>

#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;

namespace quorvelle {

class AgentsModel;
class AgentsPreferences;
class AgentsSettingsState;
class AppModel;
class AppSettings;
class BuddyPreferences;
class BuddySettingsState;
class ClaudeStatusLineRow;
class Clock;
class ClipboardModel;
class ClipboardPreferences;
class ClipboardSettingsState;
class InstalledApplications;
class LanguageModel;
class LanguageModelSettings;
class TranslationServiceSettings;
class TranslationEngine;
class ProfilesEditor;
class Scheduler;
class SettingsState;
class SystemLog;
class Updater;
class UserDefaults;
class UserNotifications;
class WindowOnDemand;

// The settings window: one ordinary window, 620 by 460, made when it opens and given back when it
// closes. Its panes edit the models in place; names typed in it are written
// when the typing pauses, when the window closes and when the application quits.
class SettingsWindowController : public QObject {
    Q_OBJECT
public:
    static constexpr int width = 620;
    static constexpr int height = 460;

    struct Services {
        QQmlEngine& engine;
        UserDefaults& defaults;
        Scheduler& scheduler;
        const InstalledApplications& applications;
        SystemLog& log;
        const Clock& clock;
        // Asked whether a notification service runs, for the Agents pane.
        UserNotifications& notifications;
        // Ask Buddy's model, whose server the Buddy pane sets.
        LanguageModel& languageModel;
        // Quick Translate's service, whose address the Buddy pane sets too.
        TranslationEngine& translationEngine;
        // What the Clipboard pane's "Clipboard access" row reads.
        QString clipboardAccess;
        // The General pane's Updates section; none leaves it disabled.
        Updater* updater = nullptr;
        // Where the Claude Code status-line hook and the settings it changes live.
        pellandrine::ClaudeHookFiles hookFiles;
        // The hour labels are shown in this locale and zone, the token budget in `numbers`.
        QLocale locale;
        QTimeZone zone = QTimeZone::systemTimeZone();
        QLocale numbers = locale;
    };

    // The settings the panes edit, each feature's in its own object.
    struct Settings {
        AppSettings& bar;
        ClipboardPreferences& clipboard;
        AgentsPreferences& agents;
        BuddyPreferences& buddy;
    };

    SettingsWindowController(const Services& services, AppModel& model, const Settings& settings,
                             ClipboardModel& clipboard, AgentsModel& agents, QObject* parent = nullptr);
    ~SettingsWindowController() override;

    // The address fields of the Buddy tab, by the names a pane knows them by.
    static constexpr char languageModelField[] = "endpoint";
    static constexpr char translationServiceField[] = "translationEndpoint";

    // Shows the window on the tab chosen last and brings it to the front.
    void open();
    // Shows the window on `tab`, scrolled to the control named `field`, which has the keyboard.
    void openAt(const QString& tab, const QString& field);
    // Writes whatever is still waiting to be written.
    void flush();

    // Null until the window opens and once it is closed, or when the view could not be made
    // (logged as a QML warning).
    [[nodiscard]] QQuickWindow* window() const;
    [[nodiscard]] SettingsState& state() { return *m_state; }
    [[nodiscard]] ProfilesEditor& profiles() { return *m_profiles; }
    [[nodiscard]] ClipboardSettingsState& clipboardState() { return *m_clipboardState; }
    [[nodiscard]] AgentsSettingsState& agentsState() { return *m_agentsState; }
    [[nodiscard]] BuddySettingsState& buddyState() { return *m_buddyState; }
    [[nodiscard]] ClaudeStatusLineRow& claudeRow() { return *m_claudeRow; }
    [[nodiscard]] LanguageModelSettings& languageModel() { return *m_languageModel; }
    [[nodiscard]] TranslationServiceSettings& translationService() { return *m_translationService; }

private:
    [[nodiscard]] QQuickWindow* makeWindow();

    Services m_services;
    AppModel& m_model;
    Settings m_settings;
    ClipboardModel& m_clipboard;
    AgentsModel& m_agents;
    std::unique_ptr<SettingsState> m_state;
    std::unique_ptr<ProfilesEditor> m_profiles;
    std::unique_ptr<ClipboardSettingsState> m_clipboardState;
    std::unique_ptr<AgentsSettingsState> m_agentsState;
    std::unique_ptr<BuddySettingsState> m_buddyState;
    std::unique_ptr<ClaudeStatusLineRow> m_claudeRow;
    std::unique_ptr<LanguageModelSettings> m_languageModel;
    std::unique_ptr<TranslationServiceSettings> m_translationService;
    std::unique_ptr<QQmlComponent> m_component;
    std::unique_ptr<WindowOnDemand> m_window;
};

} // namespace quorvelle
