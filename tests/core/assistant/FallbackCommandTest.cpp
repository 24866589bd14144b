#include <PellandrineCore/assistant/FallbackCommand.h>

#include <gtest/gtest.h>

using namespace pellandrine;
using Kind = FallbackCommand::Kind;

namespace {

TEST(FallbackCommandTest, ReadsVerbsAndNames)
{
    const struct {
        const char* question;
        Kind kind;
        QStringList names;
        const char* profileName;
    } cases[] = {
        {"What are my agents doing?", Kind::agents, {}, ""},
        // An agent word anywhere wins, also over a verb.
        {"add the AI Agents widget", Kind::agents, {}, ""},
        {"Show my sessions", Kind::agents, {}, ""},
        {"Add CPU and Battery", Kind::add, {"CPU", "Battery"}, ""},
        {"ADD Weather", Kind::add, {"Weather"}, ""},
        {"add weather, wind & clock", Kind::add, {"weather", "wind", "clock"}, ""},
        {"Add the CPU and Battery widgets", Kind::add, {"CPU", "Battery"}, ""},
        {"show the clock widget", Kind::add, {"clock"}, ""},
        // " and " only in lower case splits.
        {"add CPU AND Battery", Kind::add, {"CPU AND Battery"}, ""},
        {"Remove Clock", Kind::remove, {"Clock"}, ""},
        {"hide Clock", Kind::remove, {"Clock"}, ""},
        {"delete Clock", Kind::remove, {"Clock"}, ""},
        // "the " goes inside words too: "breathe " loses its last letters.
        {"remove breathe app", Kind::remove, {"breaapp"}, ""},
        {"add ,", Kind::add, {}, ""},
        {"Switch to Laptop", Kind::switchProfile, {}, "Laptop"},
        {"use the desk profile", Kind::switchProfile, {}, "desk"},
        {"pin Desk, Laptop", Kind::switchProfile, {}, "Desk"},
        {"pin automatic", Kind::switchProfile, {}, "automatic"},
        // No name: the rest as it stood after the noise words went.
        {"use  , ", Kind::switchProfile, {}, " , "},
        // A verb needs its space.
        {"Add", Kind::help, {}, ""},
        {"Remove", Kind::help, {}, ""},
        {"add: clock", Kind::help, {}, ""},
        {"switch Laptop", Kind::help, {}, ""},
        {"Hello there", Kind::help, {}, ""},
    };
    for (const auto& c : cases) {
        const FallbackCommand command = FallbackCommand::parse(QString::fromUtf8(c.question));
        EXPECT_EQ(command.kind, c.kind) << c.question;
        EXPECT_EQ(command.names, c.names) << c.question;
        EXPECT_EQ(command.profileName, QString::fromUtf8(c.profileName)) << c.question;
    }
}

TEST(FallbackCommandTest, HelpNamesTheExamplesInTypographicQuotes)
{
    EXPECT_EQ(FallbackCommand::helpText(),
              QString::fromUtf8("The language model is not ready yet. Until then, try: “What are my agents doing?”, "
                                "“Add CPU and Battery”, “Remove Clock”, “Switch to Laptop”."));
}

TEST(FallbackCommandTest, AHugeCommandIsReadWhole)
{
    const QString name = QString(100000, QLatin1Char('x'));
    const FallbackCommand command = FallbackCommand::parse(QStringLiteral("add ") + name);
    EXPECT_EQ(command.kind, Kind::add);
    EXPECT_EQ(command.names, QStringList{name});
}

} // namespace
