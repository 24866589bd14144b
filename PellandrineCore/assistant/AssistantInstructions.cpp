/*
 * Supplies the fixed wording a language model gets: the instructions, and the tools with their
 * descriptions. The widget titles come from the DockWidget catalogue on each call, so the
 * instructions follow it without an edit here.
 */
#include "AssistantInstructions.h"

#include <PellandrineCore/dock/DockWidget.h>

#include <QtCore/QStringList>

namespace pellandrine::AssistantInstructions {

QString text()
{
    QStringList titles;
    for (const DockWidget kind : DockWidget::allCases())
        titles.append(kind.title());
    return QStringLiteral("You are Buddy, the assistant inside Quorvelle, a dock app for Linux.\n"
                          "Answer in one or two short sentences, in the language of the request.\n"
                          "Apps live in the desktop's own panel; this bar holds widgets only. Use the tools to "
                          "read agent status or to change the widgets. Never invent widgets or sessions.\n"
                          "Widgets: ")
        + titles.join(QStringLiteral(", ")) + QStringLiteral(".");
}

QList<ChatTool> tools()
{
    // Each entry holds a name, a description and the parameters. A parameter name is also the key
    // under which ChatCompletions::toolArguments looks for the value, so renaming one changes the
    // arguments object its reader gets. The empty list of the first tool lets a call without
    // arguments pass that check.
    return {
        {QString::fromLatin1(agentsStatusTool),
         QStringLiteral("Lists the active AI coding agent sessions (Claude Code, Codex, Cursor, Antigravity) with "
                        "tool, project, status and age."),
         {}},
        {QString::fromLatin1(addWidgetTool),
         QStringLiteral("Adds one dock widget by its name, for example CPU, Battery, Clock or Focus Timer."),
         {{QStringLiteral("widgetName"), QStringLiteral("The widget name")}}},
        {QString::fromLatin1(removeWidgetTool), QStringLiteral("Removes a widget from the bar of the active profile."),
         {{QStringLiteral("itemName"), QStringLiteral("The widget name")}}},
        {QString::fromLatin1(switchProfileTool),
         QStringLiteral("Pins a dock profile by name, or 'auto' to follow the connected displays again."),
         {{QStringLiteral("profileName"), QStringLiteral("The profile name, or auto")}}},
    };
}

} // namespace pellandrine::AssistantInstructions
