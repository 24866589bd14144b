#include <PellandrineCore/assistant/FallbackCommand.h>

#include <gtest/gtest.h>

using namespace pellandrine;
using FallbackKind = FallbackCommand::Kind;

namespace {

TEST(FallbackCommandTest, ReadsVerbsAndNames)
{
    const struct {
        const char* question;
        FallbackKind kind;
        QStringList names;
        const char* profileName;
    } cases[] = {
        {"What are my agents doing?", FallbackKind::agents, {}, ""},
        // An agent word anywhere wins, also over a verb.
        {"add the AI Agents widget", FallbackKind::agents, {}, ""},
        {"Show my sessions", FallbackKind::agents, {}, ""},
        {"Add CPU and Battery", FallbackKind::add, {"CPU", "Battery"}, ""},
        {"ADD Weather", FallbackKind::add, {"Weather"}, ""},
        {"add weather, wind & clock", FallbackKind::add, {"weather", "wind", "clock"}, ""},
        {"Add the CPU and Battery widgets", FallbackKind::add, {"CPU", "Battery"}, ""},
        {"show the clock widget", FallbackKind::add, {"clock"}, ""},
        // " and " only in lower case splits.
        {"add CPU AND Battery", FallbackKind::add, {"CPU AND Battery"}, ""},
        {"Remove Clock", FallbackKind::remove, {"Clock"}, ""},
        {"hide Clock", FallbackKind::remove, {"Clock"}, ""},
        {"delete Clock", FallbackKind::remove, {"Clock"}, ""},
        // "the " goes inside words too: "breathe " loses its last letters.
        {"remove breathe app", FallbackKind::remove, {"breaapp"}, ""},
        {"add ,", FallbackKind::add, {}, ""},
        {"Switch to Laptop", FallbackKind::switchProfile, {}, "Laptop"},
        {"use the desk profile", FallbackKind::switchProfile, {}, "desk"},
        {"pin Desk, Laptop", FallbackKind::switchProfile, {}, "Desk"},
        {"pin automatic", FallbackKind::switchProfile, {}, "automatic"},
        // No name: the rest as it stood after the noise words went.
        {"use  , ", FallbackKind::switchProfile, {}, " , "},
        // A verb needs its space.
        {"Add", FallbackKind::help, {}, ""},
        {"Remove", FallbackKind::help, {}, ""},
        {"add: clock", FallbackKind::help, {}, ""},
        {"switch Laptop", FallbackKind::help, {}, ""},
        {"Hello there", FallbackKind::help, {}, ""},
    };
    for (const auto& c : cases) {
        const FallbackCommand command = FallbackCommand::parse(QString::fromUtf8(c.question));
        EXPECT_EQ(command.kind, c.kind) << c.question;
        EXPECT_EQ(command.names, c.names) << c.question;
        EXPECT_EQ(command.profileName, QString::fromUtf8(c.profileName)) << c.question;
    }
}

// The help says why no model answers, as the notice above it does, and names the examples in
// typographic quotes.
TEST(FallbackCommandTest, HelpSaysWhyAndNamesTheExamples)
{
    const QString examples = QString::fromUtf8(" Until then, try: “What are my agents doing?”, "
                                               "“Add CPU and Battery”, “Remove Clock”, “Switch to Laptop”.");
    const struct {
        const char* reason;
        const char* why;
    } cases[] = {
        {"", "The language model is not ready yet."},
        {"The language model at 127.0.0.1:8080 had a server error (HTTP 500).",
         "The language model at 127.0.0.1:8080 had a server error (HTTP 500)."},
        {"No language model answers at 127.0.0.1:8080. ", "No language model answers at 127.0.0.1:8080."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FallbackCommand::helpText(QString::fromUtf8(c.reason)), QString::fromUtf8(c.why) + examples) << c.reason;
}

TEST(FallbackCommandTest, AHugeCommandIsReadWhole)
{
    const QString name = QString(100000, QLatin1Char('x'));
    const FallbackCommand command = FallbackCommand::parse(QStringLiteral("add ") + name);
    EXPECT_EQ(command.kind, FallbackKind::add);
    EXPECT_EQ(command.names, QStringList{name});
}

} // namespace
