/*
 * Checks the small rules of the Buddy inbox: what text a typed question is sent as and whether it
 * can be sent, which lines of a digest entry are shown, and how long each row waits before it
 * comes in. Each rule is a static function without state, so the cases are independent.
 */
#include <PellandrineCore/notices/BuddyInboxRules.h>

#include <gtest/gtest.h>

using pellandrine::BuddyInboxRules;

namespace {

TEST(BuddyInboxRules, AQuestionIsSentWithoutTheBlanksAroundIt)
{
    // The two functions differ on line breaks: sentQuestion strips them like other blanks, while
    // canSend counts them as content. Text made only of spaces therefore fails both, and "\n" can
    // be sent but gives an empty question.
    const struct {
        const char* name;
        QString typed;
        QString sent;
        bool canSend;
    } cases[] = {
        {"a word between spaces", QStringLiteral("  agents?  "), QStringLiteral("agents?"), true},
        {"tabs and line breaks at both ends", QStringLiteral("\t\n what runs\r\n\t"), QStringLiteral("what runs"),
         true},
        {"inner blanks stay", QStringLiteral(" two\t words\nand a line "), QStringLiteral("two\t words\nand a line"),
         true},
        {"empty", QString(), QString(), false},
        {"only spaces and tabs", QStringLiteral("  \t  "), QString(), false},
        {"no-break and ideographic spaces", QStringLiteral("\u00A0\u3000"), QString(), false},
        // The button takes the click; the click then sends nothing.
        {"only line breaks", QStringLiteral("\n\r\n"), QString(), true},
        {"Unicode line separators", QStringLiteral("\u2028\u2029\u0085"), QString(), true},
        {"line breaks inside spaces", QStringLiteral(" \n "), QString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuddyInboxRules::sentQuestion(c.typed), c.sent);
        EXPECT_EQ(BuddyInboxRules::canSend(c.typed), c.canSend);
    }
}

TEST(BuddyInboxRules, AVeryLongQuestionIsSentWhole)
{
    // No length limit may cut the text; only the blanks around it go.
    const QString body(100000, QLatin1Char('x'));
    EXPECT_EQ(BuddyInboxRules::sentQuestion(QStringLiteral("\n ") + body + QStringLiteral(" \t")), body);
    EXPECT_TRUE(BuddyInboxRules::canSend(body));
}

TEST(BuddyInboxRules, ADigestEntryShowsItsLastThreeLines)
{
    const struct {
        QStringList lines;
        QStringList shown;
    } cases[] = {
        {{}, {}},
        {{"a"}, {"a"}},
        {{"a", "b", "c"}, {"a", "b", "c"}},
        {{"a", "b", "c", "d", "e"}, {"c", "d", "e"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join(',').toStdString());
        EXPECT_EQ(BuddyInboxRules::shownLines(c.lines), c.shown);
    }
}

TEST(BuddyInboxRules, RowsComeInOneStepApartUntilTheTenth)
{
    // The delay is 18 ms times index + 1: index 8 gives 9 * 18 = 162. It stops growing at index 9
    // with 180, and a negative index counts as 0.
    const struct {
        int index;
        int delayMs;
    } cases[] = {{0, 18}, {1, 36}, {8, 162}, {9, 180}, {10, 180}, {11, 180}, {19, 180}, {-1, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(BuddyInboxRules::rowEntranceDelayMs(c.index), c.delayMs);
    }
}

} // namespace
