/*
 * Checks how ClaudeStatusLine edits settings held in memory, and runs its generated script through
 * a real shell. install puts the quoted script path into the settings and hands back the user's
 * former command; restore takes a SavedCommand and brings that command back, drops the status
 * line, or leaves the settings alone. readSavedCommand supplies such a value from disk and keeps a
 * missing file, a saved text and an unreadable entry apart. The tables use two spellings of one
 * script path, bare and shell-quoted, because both count as the hook.
 */
#include <PellandrineCore/agents/ClaudeStatusLine.h>

#include "support/JsonText.h"
#include "support/OtherUser.h"
#include "support/TempHome.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pellandrine;
using ClaudeStatusLine::SavedCommand;

namespace {

const QString kScript = QStringLiteral("/home/me/.local/share/Pellandrine/claude-statusline.sh");
// Written out by hand, not built with ClaudeStatusLine::command, so that a mistake in the quoting
// cannot cancel itself out.
const QString kQuoted = QStringLiteral("'/home/me/.local/share/Pellandrine/claude-statusline.sh'");


// The state is saved even for an empty text, while SavedCommand{} is what a missing file gives.
SavedCommand saved(const QString& command)
{
    return {SavedCommand::State::saved, command};
}

// Runs a status-line command the way Claude Code does: through a shell, with the input on stdin.
QByteArray runStatusLine(const QString& command, const QByteArray& input)
{
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    // The ASSERT macros need a function that returns void, so a failure here is recorded and the
    // run goes on.
    EXPECT_TRUE(shell.waitForStarted());
    shell.write(input);
    // Ends the input, for which the script's cat waits.
    shell.closeWriteChannel();
    EXPECT_TRUE(shell.waitForFinished(10000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    return shell.readAllStandardOutput();
}

// The marker keeps a file that was never written apart from an empty one.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The whole text is compared because the steps depend on each other. The input is kept in a
// variable since stdin can be read only once but is needed twice. Writing to a name ending in the
// process id and then moving it means that a reader of the status file does not meet half a text.
// The -s test skips a previous command that is missing or empty.
TEST(ClaudeStatusLineTest, ScriptTextWithPlainAndAwkwardPaths)
{
    EXPECT_EQ(ClaudeStatusLine::scriptText("/home/me/.local/share/Pellandrine/claude-status.json",
                                           "/home/me/.local/share/Pellandrine/claude-statusline-previous"),
              QStringLiteral(R"sh(#!/bin/sh
# Quorvelle: saves Claude Code's plan limits for the Claude widget, then runs your own status line.
input=$(cat)
case "$input" in
  *'"rate_limits"'*)
    file='/home/me/.local/share/Pellandrine/claude-status.json'
    printf '%s' "$input" > "$file.$$" && mv -f "$file.$$" "$file" ;;
esac
original='/home/me/.local/share/Pellandrine/claude-statusline-previous'
if [ -s "$original" ]; then printf '%s' "$input" | /bin/sh -c "$(cat "$original")"; fi
)sh"));
    // A single quote in a path closes the quoted text, adds an escaped quote and opens it again,
    // so o'neil becomes o'\''neil. The dollar sign needs no treatment, as the shell expands
    // nothing inside single quotes.
    const QString text = ClaudeStatusLine::scriptText("/home/o'neil/my $data/status.json", "/tmp/it's");
    EXPECT_TRUE(text.contains(QStringLiteral("    file='/home/o'\\''neil/my $data/status.json'\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\noriginal='/tmp/it'\\''s'\n")));
    EXPECT_EQ(ClaudeStatusLine::command("/a b/it's $x.sh"), QStringLiteral("'/a b/it'\\''s $x.sh'"));
}

// The script installed in a folder whose name has a space, a quote and a dollar sign, run as
// Claude Code runs it.
TEST(ClaudeStatusLineTest, TheInstalledCommandRunsWhateverThePath)
{
    testing_support::TempHome temp;
    // Unquoted, $HOME and $1 would be expanded, `x` would be run as a command and the spaces would
    // split the path, so a missed quote anywhere breaks this test.
    const QString folder = temp.path("it's my $HOME `x`");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString script = folder + "/status line.sh";
    const QString status = folder + "/status $1.json";
    const QString previous = folder + "/previous 'command'";
    {
        // The inner block closes the file, which flushes it and ends the writing before the shell
        // executes it.
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ClaudeStatusLine::scriptText(status, previous).toUtf8());
    }
    // The installed command is the script's path itself, so the shell needs the execute bit on it.
    ASSERT_EQ(::chmod(QFile::encodeName(script).constData(), 0700), 0);
    // The command is taken from the settings that install returns, so what runs is what would be
    // stored.
    const QJsonObject settings = ClaudeStatusLine::install(QJsonObject(), script).settings;
    const QString command = settings.value("statusLine").toObject().value("command").toString();

    // No previous command: nothing printed, limits saved.
    const QByteArray limits = R"({"model":{"id":"x"},"rate_limits":{"five_hour":{"used_percentage":12}}})";
    EXPECT_EQ(runStatusLine(command, limits), QByteArray());
    EXPECT_EQ(contents(status), limits);

    // The user's own command runs on the same input; an input without limits leaves the file.
    {
        QFile file(previous);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Printing a prefix and then echoing stdin shows both that the command ran and that the
        // input reached it whole.
        file.write("printf 'mine: '; cat");
    }
    const QByteArray plain = R"({"model":{"id":"y"}})";
    EXPECT_EQ(runStatusLine(command, plain), "mine: " + plain);
    // The second input has no "rate_limits", so the script's pattern does not match and the
    // earlier limits stay.
    EXPECT_EQ(contents(status), limits);
    // The three are the script, the status file and the previous command. A leftover temporary
    // file would be a fourth.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3) << "no temporary file is left";
}

TEST(ClaudeStatusLineTest, InstallKeepsTheUsersCommandAndNeverOurOwn)
{
    // In a status line that is an object, type and command are overwritten and other keys such as
    // padding stay. One that is not an object is replaced whole, and there is no command to hand
    // back.
    const struct {
        const char* name;
        QJsonObject settings;
        QJsonObject expected;
        std::optional<QString> previous;
    } cases[] = {
        {"no status line", testing_support::jsonObject(R"({"theme":"dark"})"),
         QJsonObject{{"theme", "dark"}, {"statusLine", QJsonObject{{"type", "command"}, {"command", kQuoted}}}},
         std::nullopt},
        {"a status line of another kind", testing_support::jsonObject(R"({"statusLine":"yes"})"),
         QJsonObject{{"statusLine", QJsonObject{{"type", "command"}, {"command", kQuoted}}}}, std::nullopt},
        {"the user's command",
         testing_support::jsonObject(R"({"statusLine":{"type":"static","command":"~/bin/line.sh","padding":2}})"),
         QJsonObject{{"statusLine", QJsonObject{{"type", "command"}, {"command", kQuoted}, {"padding", 2}}}},
         QStringLiteral("~/bin/line.sh")},
        {"already installed",
         QJsonObject{{"statusLine", QJsonObject{{"type", "command"}, {"command", kQuoted}}}},
         QJsonObject{{"statusLine", QJsonObject{{"type", "command"}, {"command", kQuoted}}}}, std::nullopt},
        // An earlier version wrote the bare path: it is ours, not the user's.
        {"installed by an earlier version",
         QJsonObject{{"statusLine", QJsonObject{{"type", "command"}, {"command", kScript}}}},
         QJsonObject{{"statusLine", QJsonObject{{"type", "command"}, {"command", kQuoted}}}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ClaudeStatusLine::Installed installed = ClaudeStatusLine::install(c.settings, kScript);
        EXPECT_EQ(installed.settings, c.expected);
        // Both spellings of the hook must give nullopt: if the hook were saved as the user's
        // command, the script would run itself.
        EXPECT_EQ(installed.previousCommand, c.previous);
        EXPECT_TRUE(ClaudeStatusLine::isInstalled(installed.settings, kScript));
        // Installing again changes nothing and reports no previous command.
        EXPECT_EQ(ClaudeStatusLine::install(installed.settings, kScript),
                  (ClaudeStatusLine::Installed{installed.settings, std::nullopt}));
    }
}

TEST(ClaudeStatusLineTest, RestorePutsBackOnlyWhatIsSafe)
{
    // The model and the padding are there to show that restoring touches neither the other
    // settings nor the other keys of the status line.
    const QJsonObject ours{{"model", "x"}, {"statusLine", QJsonObject{{"type", "command"}, {"command", kQuoted}, {"padding", 0}}}};
    const QJsonObject removed{{"model", "x"}};
    const QJsonObject restoredMine{
        {"model", "x"}, {"statusLine", QJsonObject{{"type", "command"}, {"command", "~/bin/line.sh"}, {"padding", 0}}}};
    const QJsonObject elsewhere = testing_support::jsonObject(R"({"statusLine":{"type":"command","command":"other.sh"}})");
    // The outcome depends on whether the settings still run the hook and on what was saved. A
    // command the user has set since then wins over the saved one. A saved text that is the hook
    // itself, even with a line break after it, counts as none, since restoring it would leave the
    // hook connected.
    const struct {
        const char* name;
        QJsonObject settings;
        SavedCommand previous;
        QJsonObject expected;
    } cases[] = {
        {"the user's command comes back", ours, saved("~/bin/line.sh"), restoredMine},
        {"none removes the status line", ours, SavedCommand{}, removed},
        {"an empty one too", ours, saved(""), removed},
        {"a saved command that is our own hook", ours, saved(kScript + "\n"), removed},
        {"a saved quoted hook", ours, saved(kQuoted), removed},
        {"an unreadable saved command changes nothing", ours, SavedCommand{SavedCommand::State::unreadable, {}}, ours},
        {"the user has moved on", elsewhere, saved("~/bin/line.sh"), elsewhere},
        {"the bare path of an earlier version",
         QJsonObject{{"statusLine", QJsonObject{{"type", "command"}, {"command", kScript}}}}, SavedCommand{},
         QJsonObject{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClaudeStatusLine::restore(c.settings, kScript, c.previous), c.expected);
    }
}

// The command has to equal one of the two spellings exactly: a trailing space or another letter
// case makes it a different command. A command that is a number, or a status line that is a bare
// string, is simply not the hook.
TEST(ClaudeStatusLineTest, IsInstalledOnlyForTheScript)
{
    const struct {
        QJsonObject settings;
        bool expected;
    } cases[] = {
        {QJsonObject{{"statusLine", QJsonObject{{"command", kQuoted}}}}, true},
        {QJsonObject{{"statusLine", QJsonObject{{"command", kScript}}}}, true},
        {QJsonObject{{"statusLine", QJsonObject{{"command", kScript + " "}}}}, false},
        {QJsonObject{{"statusLine", QJsonObject{{"command", kScript.toUpper()}}}}, false},
        {QJsonObject{{"statusLine", QJsonObject{{"command", 1}}}}, false},
        {QJsonObject{{"statusLine", kQuoted}}, false},
        {QJsonObject{}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClaudeStatusLine::isInstalled(c.settings, kScript), c.expected) << QJsonDocument(c.settings).toJson().toStdString();
}

TEST(ClaudeStatusLineTest, ReadsTheSavedCommand)
{
    // Root reads a file whatever its mode: the check runs as an ordinary user.
    QUORVELLE_AS_UNPRIVILEGED_USER();
    // Only a path with nothing at it means that no command was saved. An empty file is a saved
    // empty text, and whatever exists but gives no valid text is unreadable, which makes restore
    // change nothing.
    testing_support::TempHome temp;
    EXPECT_EQ(ClaudeStatusLine::readSavedCommand(temp.path("missing")), SavedCommand{});
    EXPECT_EQ(ClaudeStatusLine::readSavedCommand(temp.write("mine", "~/bin/line.sh --x")), saved("~/bin/line.sh --x"));
    EXPECT_EQ(ClaudeStatusLine::readSavedCommand(temp.write("empty", "")), saved(""));
    const SavedCommand unreadable{SavedCommand::State::unreadable, {}};
    EXPECT_EQ(ClaudeStatusLine::readSavedCommand(temp.write("binary", "\xff\xfe")), unreadable);
    EXPECT_EQ(ClaudeStatusLine::readSavedCommand(temp.home()), unreadable);
    // A check for existence that follows links reports a dangling one as missing, yet there is an
    // entry at the path, so it has to count as unreadable.
    ASSERT_TRUE(QFile::link(temp.path("gone"), temp.path("dangling")));
    EXPECT_EQ(ClaudeStatusLine::readSavedCommand(temp.path("dangling")), unreadable);
    const QString locked = temp.write("locked", "x");
    // Mode 0 takes the read permission away from the owner too, so the file is there but cannot be
    // opened.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
    EXPECT_EQ(ClaudeStatusLine::readSavedCommand(locked), unreadable);
}
