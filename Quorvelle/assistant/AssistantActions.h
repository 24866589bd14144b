#pragma once

#include <PellandrineCore/dock/DockWidget.h>

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace quorvelle {

class AgentsModel;
class AppModel;
class Clock;

// The only things Ask Buddy can do to the system: list the active coding-agent sessions, add or
// remove a widget of the active profile's bar, and pin a profile (or follow the displays again).
// Each answers with a short English sentence; the language model's tools and the fallback parser
// both come here. Main thread only.
class AssistantActions {
public:
    // `agents` may be null: no sessions to tell of.
    AssistantActions(AppModel& model, const AgentsModel* agents, const Clock& clock);

    [[nodiscard]] QString agentsStatus() const;
    QString addWidget(const QString& name);
    QString removeWidget(const QString& name);
    QString switchProfile(const QString& name);
    // The answer to a question when no language model can be used, for `reason` (what Ask Buddy's
    // notice says of it); may change the bar or the pin.
    QString fallbackCommand(const QString& question, const QString& reason = {});

    [[nodiscard]] static std::optional<pellandrine::DockWidget> widgetNamed(
        const QString& name, const QList<pellandrine::DockWidget>& kinds);

private:
    AppModel& m_model;
    const AgentsModel* m_agents;
    const Clock& m_clock;
};

} // namespace quorvelle
