/*
 * Holds the widget models that tiles read and wires those that depend on each other. Most models
 * are owned here once adopted; the clipboard and the agents model are only pointed to. The extras
 * and tools hubs get callbacks that look up the toast, profile or clipboard when called, so what
 * those find may be set later. The clipboard and the tools are joined by whichever of the two
 * arrives second.
 */
#include "WidgetContext.h"

#include "clipboard/ClipboardPreferences.h"
#include "dock/AppModel.h"

#include <PellandrineCore/profiles/Profile.h>

#include <QtCore/QPointer>

namespace quorvelle {

using pellandrine::DockWidget;

WidgetContext::WidgetContext(AppModel& model, QObject* parent)
    : TileContext(model, parent)
{
}

// Adopting again would destroy the earlier model, and the property is CONSTANT, so QML would get
// no signal to read the new pointer. The same holds for the other adopted models.
void WidgetContext::adoptCalendar(std::unique_ptr<CalendarModel> model)
{
    m_calendar = std::move(model);
}

void WidgetContext::adoptWeather(std::unique_ptr<WeatherModel> model)
{
    m_weather = std::move(model);
}

void WidgetContext::adoptExtras(std::unique_ptr<ExtraModels> extras)
{
    m_extras = std::move(extras);
    if (!m_extras)
        return;
    // A shortcut's outcome is told through whatever toast is installed when the run ends.
    m_extras->setShowToast([this](const QString& title, const QString& detail, const QString& symbol) {
        showToast(title, detail, symbol);
    });
    // Asked at every due moment, so a change of profile needs telling no one.
    m_extras->setIsInBar([model = QPointer<AppModel>(&m_model)](DockWidget widget) {
        // The guarded pointer turns null when the application model is destroyed, and the answer
        // is then no, as it is without an active profile.
        if (!model)
            return false;
        const std::optional<pellandrine::Profile> profile = model->activeProfile();
        return profile && profile->containsWidget(widget.rawValue());
    });
}

void WidgetContext::adoptWorldClock(std::unique_ptr<WorldClockZones> model)
{
    m_worldClock = std::move(model);
}

void WidgetContext::adoptSystem(std::unique_ptr<SystemMonitor> monitor)
{
    m_system = std::move(monitor);
}

void WidgetContext::adoptBattery(std::unique_ptr<BatteryReader> reader)
{
    m_battery = std::move(reader);
}

void WidgetContext::setClipboard(ClipboardModel& clipboard)
{
    m_clipboard = &clipboard;
    // Arguments go by position: 0 is the text, 1 the toast's symbol. value() gives an invalid
    // variant for a missing one, which becomes an empty string.
    registerAction(QStringLiteral("clipboard.copy"), [this](const QVariantList& arguments) {
        const QString text = arguments.value(0).toString();
        m_clipboard->copyText(text);
        showToast(QStringLiteral("Copied"), text, arguments.value(1).toString());
    });
    handClipboardToTools();
}

void WidgetContext::handClipboardToTools()
{
    // Called from both setClipboard() and adoptTools(): the first call finds one side missing and
    // returns, the second does the wiring, so either order works.
    if (!m_clipboard || !m_tools)
        return;
    // The callbacks capture the clipboard itself and read it afresh at each call, so it must live
    // as long as the tools may call them.
    ClipboardModel* clipboard = m_clipboard;
    ToolModels* tools = m_tools.get();
    tools->setClipboard([clipboard] { return clipboard->currentText(); },
        [clipboard] { return clipboard->settings().clipboardPreviewInBar(); });
    // A changed library or a changed current item can each alter the current text, so both lead to
    // the same notification.
    connect(clipboard, &ClipboardModel::libraryChanged, tools, &ToolModels::clipboardTextChanged);
    connect(clipboard, &ClipboardModel::currentItemIDChanged, tools, &ToolModels::clipboardTextChanged);
    connect(&clipboard->settings(), &ClipboardPreferences::clipboardPreviewInBarChanged, tools,
        &ToolModels::clipboardPreviewInBarChanged);
}

void WidgetContext::adoptTools(std::unique_ptr<ToolModels> tools)
{
    m_tools = std::move(tools);
    if (!m_tools)
        return;
    // The tiles' actions copy and tell through whatever clipboard history and toast are set then.
    m_tools->setShowToast([this](const QString& title, const QString& detail, const QString& symbol) {
        showToast(title, detail, symbol);
    });
    // Without a clipboard this returns false and copies nothing; otherwise the caller gets
    // copyText()'s own result.
    m_tools->setCopyText([this](const QString& text) { return m_clipboard && m_clipboard->copyText(text); });
    handClipboardToTools();
}

void WidgetContext::adoptDownloads(std::unique_ptr<RecentDownloads> downloads)
{
    m_downloads = std::move(downloads);
}

void WidgetContext::adoptLive(std::unique_ptr<LiveModels> live)
{
    m_live = std::move(live);
    if (!m_live)
        return;
    // Told through the toast, whichever way the eject went; the volumes are read again anyway.
    connect(m_live.get(), &LiveModels::volumeEjected, this, [this](const QString&, const QString& name, bool succeeded) {
        if (succeeded)
            showToast(QStringLiteral("Ejected ") + name, QStringLiteral("You can unplug it now"), QStringLiteral("eject.fill"));
        else
            showToast(name + QStringLiteral(" is in use"), QStringLiteral("Quit the apps that use it, then try again"),
                      QStringLiteral("exclamationmark.triangle.fill"));
    });
}

// The getters are read during this call, so a model not yet adopted goes in as null: call it after
// the adoptions. The ask callback captures this context, which must outlive its use.
BuddyNoticeSources WidgetContext::noticeSources()
{
    return {m_model, buddy(), agents(), aiUsage(), calendar(), battery(), system(), water(), pomodoro(), disk(),
            m_tileFrames, [this](const QString& question) { act(QStringLiteral("buddy.ask"), {question}); }};
}

} // namespace quorvelle
