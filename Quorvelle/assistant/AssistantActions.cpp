/*
 * Carries out requests given in words and reports each outcome, failures included, as a sentence
 * to show. Single actions can be called directly, while fallbackCommand parses a whole question
 * and routes it to those same actions, so both ways give the same replies. Adding and removing
 * read the active profile, match the name through widgetNamed, then change the model by the
 * widget's raw value and the profile's id. No results are kept here between calls.
 */
#include "AssistantActions.h"

#include "agents/AgentsModel.h"
#include "platform/Clock.h"
#include "dock/AppModel.h"

#include <PellandrineCore/assistant/AgentsStatusText.h>
#include <PellandrineCore/assistant/FallbackCommand.h>
#include <PellandrineCore/assistant/StandardContainment.h>
#include <PellandrineCore/assistant/WidgetLookup.h>

#include <QtCore/QStringList>

namespace quorvelle {

using pellandrine::DockWidget;
using pellandrine::FallbackCommand;

AssistantActions::AssistantActions(AppModel& model, const AgentsModel* agents, const Clock& clock)
    : m_model(model)
    , m_agents(agents)
    , m_clock(clock)
{
}

std::optional<DockWidget> AssistantActions::widgetNamed(const QString& name, const QList<DockWidget>& kinds)
{
    return pellandrine::WidgetLookup::widgetNamed(name, kinds);
}

QString AssistantActions::agentsStatus() const
{
    // Without an agents model the text is built from an empty list, so the null pointer is never
    // followed.
    return pellandrine::AgentsStatusText::text(m_agents ? m_agents->sessions() : QList<pellandrine::AgentSession>(),
                                               m_clock.now());
}

QString AssistantActions::addWidget(const QString& name)
{
    AppModel& model = m_model;
    const std::optional<pellandrine::Profile> profile = model.activeProfile();
    if (!profile)
        return QStringLiteral("There is no active profile.");
    // Matched against all kinds, not just absent ones, so a widget already in the bar gets its own
    // reply below instead of "No widget matches".
    const std::optional<DockWidget> kind = widgetNamed(name, DockWidget::allCases());
    if (!kind)
        return QStringLiteral("No widget matches ") + name + QStringLiteral(".");
    if (profile->containsWidget(kind->rawValue()))
        return kind->title() + QStringLiteral(" is already in the bar.");
    model.addWidget(kind->rawValue(), profile->id);
    return QStringLiteral("Added the ") + kind->title() + QStringLiteral(" widget.");
}

QString AssistantActions::removeWidget(const QString& name)
{
    AppModel& model = m_model;
    const std::optional<pellandrine::Profile> profile = model.activeProfile();
    if (!profile)
        return QStringLiteral("There is no active profile.");
    // Only kinds the profile holds are candidates, so a name can't resolve to a widget that isn't
    // there to remove.
    QList<DockWidget> held;
    for (const DockWidget kind : DockWidget::allCases()) {
        if (profile->containsWidget(kind.rawValue()))
            held.append(kind);
    }
    const std::optional<DockWidget> kind = widgetNamed(name, held);
    if (!kind)
        return QStringLiteral("No widget in the bar matches ") + name + QStringLiteral(".");
    model.removeWidget(kind->rawValue(), profile->id);
    return QStringLiteral("Removed the ") + kind->title() + QStringLiteral(" widget.");
}

QString AssistantActions::switchProfile(const QString& name)
{
    AppModel& model = m_model;
    // Tested before the profile names, so "Automatic" or "AUTO" unpins by setting a null id,
    // whatever the profiles are called.
    if (name.contains(QLatin1String("auto"), Qt::CaseInsensitive)) {
        model.setPinnedProfileID(QUuid());
        return QStringLiteral("The bar follows the display again.");
    }
    const pellandrine::StandardContainment containment;
    QStringList names;
    // The first match in the model's order wins. The names gathered on the way are used only when
    // the loop ends unmatched, and by then they list every profile.
    for (const pellandrine::Profile& profile : model.profiles()) {
        if (containment.contains(profile.name, name)) {
            model.setPinnedProfileID(profile.id);
            return QStringLiteral("Pinned the ") + profile.name + QStringLiteral(" profile.");
        }
        names.append(profile.name);
    }
    return QStringLiteral("No profile matches ") + name + QStringLiteral(". Profiles: ") + names.join(QStringLiteral(", "))
        + QStringLiteral(".");
}

QString AssistantActions::fallbackCommand(const QString& question, const QString& reason)
{
    const FallbackCommand command = FallbackCommand::parse(question);
    // Filled only by add and remove, one sentence per name in order: two unmatched names give two
    // "No widget matches" sentences joined by a space. No names give an empty answer.
    QStringList replies;
    switch (command.kind) {
    case FallbackCommand::Kind::agents:
        return agentsStatus();
    case FallbackCommand::Kind::help:
        return FallbackCommand::helpText(reason);
    case FallbackCommand::Kind::switchProfile:
        return switchProfile(command.profileName);
    case FallbackCommand::Kind::add:
        for (const QString& name : command.names)
            replies.append(addWidget(name));
        break;
    case FallbackCommand::Kind::remove:
        for (const QString& name : command.names)
            replies.append(removeWidget(name));
        break;
    }
    return replies.join(QLatin1Char(' '));
}

} // namespace quorvelle
