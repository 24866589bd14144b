#pragma once

#include <PellandrineCore/dock/DockWidget.h>

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace quorvelle {

class Clock;
class WidgetContext;

// The only things Ask Buddy can do to the system: list the active coding-agent sessions, add or
// remove a widget of the active profile's bar, and pin a profile (or follow the displays again).
// Each answers with a short English sentence; the language model's tools and the fallback parser
// both come here. Main thread only.
class AssistantActions {
public:
    AssistantActions(WidgetContext& context, const Clock& clock);

    [[nodiscard]] QString agentsStatus() const;
    QString addWidget(const QString& name);
    QString removeWidget(const QString& name);
    QString switchProfile(const QString& name);
    // The answer to a question when no language model can be used; may change the bar or the pin.
    QString fallbackCommand(const QString& question);

    [[nodiscard]] static std::optional<pellandrine::DockWidget> widgetNamed(
        const QString& name, const QList<pellandrine::DockWidget>& kinds);

private:
    WidgetContext& m_context;
    const Clock& m_clock;
};

} // namespace quorvelle
