#include <PellandrineCore/store/ShownText.h>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

// Which texts an editor must wrap anywhere: a run with no white space longer than the bound, be it
// alone, between words or after lines; words, lines and tabs of any length do not.
TEST(ShownTextTest, TellsARunTooLongToWrapAtWords)
{
    const QString run = QString(QLatin1Char('x')).repeated(10);
    const struct {
        const char* what;
        QString text;
        bool unbroken;
    } cases[] = {
        {"empty", {}, false},
        {"a run as long as the bound", run, false},
        {"a run one longer", run + "x", true},
        {"short words, however many", QString("word ").repeated(1000), false},
        {"short lines", QString("line\n").repeated(1000), false},
        {"tabs and spaces break runs", run + "\t" + run + " " + run, false},
        {"a long run after lines", QString("line\n").repeated(50) + run + "xy", true},
        {"a long run between words", "a b " + run + run + " c", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownText::hasUnbrokenRun(c.text, 10), c.unbroken) << c.what;
    EXPECT_TRUE(ShownText::hasUnbrokenRun(QString(QLatin1Char('x')).repeated(ShownText::kMaxWordWrapRun + 1)));
    EXPECT_FALSE(ShownText::hasUnbrokenRun(QString(QLatin1Char('x')).repeated(ShownText::kMaxWordWrapRun)));
}

} // namespace
