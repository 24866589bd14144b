/*
 * Owns the state objects behind the settings window and builds the QML window over them on demand.
 * Opening asks m_window for a window, which comes from makeWindow, and brings it to the front;
 * openAt first records the tab and field in m_state. The states belong to the controller and not
 * to the window, so a closed window can be made again from them. Closing, quitting and destruction
 * all flush the names still waiting.
 */
#include "SettingsWindowController.h"

#include "dock/kit/ModuleView.h"

#include "AgentsSettingsState.h"
#include "BuddySettingsState.h"
#include "ClaudeStatusLineRow.h"
#include "ClipboardSettingsState.h"
#include "LanguageModelSettings.h"
#include "ProfilesEditor.h"
#include "TranslationServiceSettings.h"
#include "SettingsLog.h"
#include "SettingsState.h"
#include "agents/AgentsModel.h"
#include "agents/AgentsPreferences.h"
#include "buddy/BuddyPreferences.h"
#include "clipboard/ClipboardModel.h"
#include "clipboard/ClipboardPreferences.h"
#include "dock/kit/WindowCloseKeys.h"
#include "dock/kit/WindowToFront.h"
#include "dock/AppModel.h"
#include "dock/AppSettings.h"
#include "dock/kit/WindowOnDemand.h"
#include "updates/Updater.h"

#include <QtCore/QCoreApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

namespace quorvelle {

// The states keep references to the models, preferences and scheduler passed in, and the
// destructor still writes through them, so these must outlive the controller.
SettingsWindowController::SettingsWindowController(const Services& services, AppModel& model, const Settings& settings,
                                                   ClipboardModel& clipboard, AgentsModel& agents, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_model(model)
    , m_settings(settings)
    , m_clipboard(clipboard)
    , m_agents(agents)
    , m_state(std::make_unique<SettingsState>(services.defaults, settings.bar))
    , m_profiles(std::make_unique<ProfilesEditor>(model, services.scheduler))
    , m_clipboardState(std::make_unique<ClipboardSettingsState>(ClipboardSettingsState::Services{
          settings.clipboard, clipboard, services.applications, services.scheduler, services.clipboardAccess}))
    , m_agentsState(std::make_unique<AgentsSettingsState>(
          AgentsSettingsState::Services{agents, settings.agents, services.notifications}))
    , m_buddyState(std::make_unique<BuddySettingsState>(
          BuddySettingsState::Services{settings.buddy, services.clock, services.zone, services.locale, services.numbers}))
    , m_claudeRow(std::make_unique<ClaudeStatusLineRow>(services.hookFiles, services.log))
    , m_languageModel(std::make_unique<LanguageModelSettings>(
          LanguageModelSettings::Services{services.defaults, services.languageModel}))
    , m_translationService(std::make_unique<TranslationServiceSettings>(
          TranslationServiceSettings::Services{services.defaults, services.translationEngine}))
    , m_window(std::make_unique<WindowOnDemand>([this] { return makeWindow(); }))
{
    // A closed window gives back what it held (its views, its image with the display); the next
    // opening makes it again where this one stood, on the tab chosen last.
    connect(m_window.get(), &WindowOnDemand::closed, this, &SettingsWindowController::flush);
    // Quitting from the status menu while a name is being typed keeps the name.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &SettingsWindowController::flush);
}

SettingsWindowController::~SettingsWindowController()
{
    // The names are written while the states still exist. The window goes next, before the states,
    // because its QML holds plain pointers to them and a binding could otherwise read a destroyed
    // object.
    flush();
    m_window.reset();
}

QQuickWindow* SettingsWindowController::window() const
{
    return m_window->window();
}

void SettingsWindowController::flush()
{
    // These two hold the names whose writing is delayed by 300 ms. With no profile name waiting
    // the first call does nothing, so it does no harm that closing, quitting and destruction may
    // follow one another.
    m_profiles->flush();
    m_clipboardState->flush();
}

void SettingsWindowController::openAt(const QString& tab, const QString& field)
{
    // Recorded before the window is made, so a new window finds the tab and field as it loads,
    // while one already open hears of them through the change signals.
    m_state->showField(tab, field);
    open();
}

void SettingsWindowController::open()
{
    if (QQuickWindow* window = m_window->make())
        bringWindowToFront(*window);
}

QQuickWindow* SettingsWindowController::makeWindow()
{
    // Made at the first opening and kept, so later windows come from the same component without
    // loading it again.
    if (!m_component) {
        m_component = std::make_unique<QQmlComponent>(&m_services.engine);
        ModuleView { "Quorvelle.Settings", "SettingsWindow" }.load(*m_component);
    }
    // These are set before the new object is completed, so its bindings find the states in place
    // from the start. The names must match properties of the window's root object. The pointers
    // are lent: the states stay owned by the controller.
    QObject* made = m_component->createWithInitialProperties(
        {{QStringLiteral("state"), QVariant::fromValue(m_state.get())},
         {QStringLiteral("model"), QVariant::fromValue(&m_model)},
         {QStringLiteral("settings"), QVariant::fromValue(&m_settings.bar)},
         {QStringLiteral("clipboardPreferences"), QVariant::fromValue(&m_settings.clipboard)},
         {QStringLiteral("agentsPreferences"), QVariant::fromValue(&m_settings.agents)},
         {QStringLiteral("buddyPreferences"), QVariant::fromValue(&m_settings.buddy)},
         {QStringLiteral("profiles"), QVariant::fromValue(m_profiles.get())},
         {QStringLiteral("clipboardState"), QVariant::fromValue(m_clipboardState.get())},
         {QStringLiteral("clipboard"), QVariant::fromValue(&m_clipboard)},
         {QStringLiteral("agents"), QVariant::fromValue(&m_agents)},
         {QStringLiteral("agentsState"), QVariant::fromValue(m_agentsState.get())},
         {QStringLiteral("buddyState"), QVariant::fromValue(m_buddyState.get())},
         {QStringLiteral("claudeRow"), QVariant::fromValue(m_claudeRow.get())},
         {QStringLiteral("languageModel"), QVariant::fromValue(m_languageModel.get())},
         {QStringLiteral("translationService"), QVariant::fromValue(m_translationService.get())},
         {QStringLiteral("updater"), QVariant::fromValue(m_services.updater)}});
    // Null either when the component could not create anything or when its root is not a window.
    auto* window = qobject_cast<QQuickWindow*>(made);
    if (!window) {
        qCWarning(lcSettings).noquote() << "settings window:" << m_component->errorString();
        // Frees a root of the wrong type; after a failed creation the pointer is null and deleting
        // it does nothing.
        delete made;
        return nullptr;
    }
    WindowCloseKeys::install(*window);
    return window;
}

} // namespace quorvelle
