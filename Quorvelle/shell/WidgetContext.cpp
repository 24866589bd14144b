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

void WidgetContext::copyText(const QString& text) const
{
    if (m_clipboard)
        m_clipboard->copyText(text);
}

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
    connect(&clipboard, &ClipboardModel::libraryChanged, this, &WidgetContext::clipboardTextChanged);
    connect(&clipboard, &ClipboardModel::currentItemIDChanged, this, &WidgetContext::clipboardTextChanged);
    connect(&clipboard.settings(), &ClipboardPreferences::clipboardPreviewInBarChanged, this,
            &WidgetContext::clipboardPreviewInBarChanged);
}

bool WidgetContext::clipboardPreviewInBar() const
{
    return m_clipboard && m_clipboard->settings().clipboardPreviewInBar();
}

std::optional<QString> WidgetContext::clipboardText() const
{
    if (!m_clipboard || m_clipboard->currentItemID().isNull())
        return std::nullopt;
    for (const pellandrine::ClipItem& item : m_clipboard->library().items) {
        if (item.id != m_clipboard->currentItemID())
            continue;
        switch (item.kind) {
        case pellandrine::ClipKind::text:
        case pellandrine::ClipKind::link:
        case pellandrine::ClipKind::color:
            return m_clipboard->wholeText(item);
        case pellandrine::ClipKind::image:
        case pellandrine::ClipKind::file:
            return std::nullopt;
        }
        return std::nullopt;
    }
    return std::nullopt;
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
    m_tools->setCopyText([this](const QString& text) { return m_clipboard && m_clipboard->copyText(text); });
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

BuddyNoticeSources WidgetContext::noticeSources()
{
    return {m_model, buddy(), agents(), aiUsage(), calendar(), battery(), system(), water(), pomodoro(), disk(),
            m_tileFrames, [this](const QString& question) { act(QStringLiteral("buddy.ask"), {question}); }};
}

} // namespace quorvelle
