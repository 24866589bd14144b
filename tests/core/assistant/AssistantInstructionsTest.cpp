#include <PellandrineCore/assistant/AssistantInstructions.h>
#include <PellandrineCore/dock/DockWidget.h>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

TEST(AssistantInstructionsTest, FourLinesEndingWithTheCatalogue)
{
    const QString text = AssistantInstructions::text();
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "You are Buddy, the assistant inside Quorvelle, a dock app for Linux.");
    EXPECT_EQ(lines[2], "Apps live in the desktop's own panel; this bar holds widgets only. Use the tools to read agent "
                        "status or to change the widgets. Never invent widgets or sessions.");
    // What comes before the list: the three lines, their line feeds and "Widgets: ".
    const qsizetype listStart = text.indexOf(QStringLiteral("Widgets: ")) + 9;
    EXPECT_EQ(listStart, 310);
    const QStringList titles = text.mid(listStart).chopped(1).split(QStringLiteral(", "));
    ASSERT_EQ(titles.size(), DockWidget::count);
    EXPECT_EQ(titles.first(), "Buddy");
    EXPECT_EQ(titles.last(), "Quote");
    EXPECT_TRUE(text.endsWith(QStringLiteral("Quote.")));
}

TEST(AssistantInstructionsTest, ToolsTakeTheirNamedTexts)
{
    const QList<ChatTool> tools = AssistantInstructions::tools();
    QStringList shown;
    for (const ChatTool& tool : tools) {
        QStringList parameters;
        for (const ChatTool::Parameter& parameter : tool.parameters)
            parameters << parameter.name + "=" + parameter.description;
        shown << tool.name + "(" + parameters.join(",") + ")";
    }
    EXPECT_EQ(shown, (QStringList{"agentsStatus()", "addWidgetToDock(widgetName=The widget name)",
                                  "removeWidget(itemName=The widget name)",
                                  "switchProfile(profileName=The profile name, or auto)"}));
}

} // namespace
