/*
 * Runs a table of count pairs through the label builder and checks the symbol, the shown text and
 * whether a count is held.
 */
#include <PellandrineCore/shell/MenuBarLabel.h>

#include <gtest/gtest.h>

using pellandrine::MenuBarLabel;

namespace {

TEST(MenuBarLabelTest, NeedingInputWinsOverWorkingAndOnlyOneCountShows)
{
    const struct {
        qint64 needsInput;
        qint64 working;
        const char* symbol;
        const char* count;
    } cases[] = {
        {0, 0, "dock.rectangle", ""},
        {2, 5, "hand.raised.fill", "2"},
        {1, 3, "hand.raised.fill", "1"},
        {0, 1, "sparkles", "1"},
        {0, 12345, "sparkles", "12345"},
        {1, 0, "hand.raised.fill", "1"},
    };
    for (const auto& c : cases) {
        const MenuBarLabel label = MenuBarLabel::forCounts(c.needsInput, c.working);
        EXPECT_EQ(label.symbol, QString::fromLatin1(c.symbol)) << c.needsInput << " " << c.working;
        EXPECT_EQ(label.countText(), QString::fromLatin1(c.count)) << c.needsInput << " " << c.working;
        // The expected text doubles as the flag: an empty string starts with its terminating zero,
        // so {0, 0} must hold no count at all.
        EXPECT_EQ(label.count.has_value(), *c.count != 0);
    }
}

} // namespace
