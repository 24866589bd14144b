/*
 * Exercises connecting and disconnecting the status line on real files below a temporary home,
 * checking bytes, modes and error texts after the calls. The fixture derives one set of paths from
 * that home; tests lay out settings, a saved command or a status file, call install or remove,
 * then read the disk back. install backs up existing settings and moves the user's command into
 * the saved-command file, and remove relies on both to undo it, so the order of calls matters.
 * Success is std::nullopt, failure a message naming the path concerned. The last test runs the
 * installed command through a real shell.
 */
#include <PellandrineCore/agents/ClaudeStatusLine.h>
#include <PellandrineCore/agents/ClaudeStatusLineHook.h>

#include "support/TempHome.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace pellandrine;

namespace {

// A file that cannot be opened reads as the text <missing>, so it cannot be mistaken for an empty
// one, which gives no bytes.
QByteArray hookTestRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Parent folders are made on the way, and an existing file is truncated in place and so keeps its
// mode. The ASSERT leaves only this helper: a failed open is recorded, but the calling test goes
// on. The bytes are flushed when the QFile goes out of scope, before the caller continues.
void hookTestWrite(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// stat follows links, so a linked settings file gives its target's mode. The mask drops the file
// type and keeps the permission and special bits: 0100644 becomes 0644. A path that cannot be
// looked up gives 0, which no test expects.
mode_t hookTestMode(const QString& path)
{
    struct stat status{};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Settings that are missing, broken or not an object all come out as an empty object, so tests
// that must tell these apart compare bytes instead.
QJsonObject hookTestSettings(const ClaudeHookFiles& files)
{
    return QJsonDocument::fromJson(hookTestRead(files.settingsFile)).object();
}

// Gives an empty string when the status line or its command is absent or of another type.
QString hookTestCommand(const ClaudeHookFiles& files)
{
    return hookTestSettings(files).value("statusLine").toObject().value("command").toString();
}

// Googletest builds a new fixture for each test, so no files carry over between tests. temp has to
// be declared before files: members are initialised in that order, and the paths are computed from
// the temporary home.
class ClaudeStatusLineHookTest : public testing::Test {
protected:
    testing_support::TempHome temp;
    ClaudeHookFiles files = ClaudeHookFiles::in(temp.dataHome() + "/Pellandrine", temp.home());
};

// What the settings hold besides the status line must come back exactly: integers past 2^53,
// text beyond ASCII, slashes, nesting.
const QByteArray kUserSettings = R"json({
  "permissions": {"allow": ["Bash(git log:*)", "Read(/etc/hosts)"]},
  "cleanupPeriodDays": 9007199254740993,
  "theme": "dark",
  "env": {"GREETING": "grüß dich ✓ 😀", "EMPTY": "", "ZERO": 0, "NEG": -9223372036854775807, "RATIO": 0.25},
  "statusLine": {"type": "command", "command": "~/bin/line.sh --color \"$X\"", "padding": 2}
})json";

} // namespace

// With nothing on disk, install has to create the settings, the script and the support folder.
// There was no earlier file and no earlier command, so neither a backup nor a saved command may
// appear.
TEST_F(ClaudeStatusLineHookTest, InstallIntoAHomeWithoutClaude)
{
    EXPECT_FALSE(ClaudeStatusLineHook::isInstalled(files));
    ASSERT_EQ(ClaudeStatusLineHook::install(files), std::nullopt);

    EXPECT_EQ(hookTestSettings(files),
              (QJsonObject{{"statusLine", QJsonObject{{"type", "command"}, {"command", ClaudeStatusLine::command(files.script)}}}}));
    EXPECT_TRUE(ClaudeStatusLineHook::isInstalled(files));
    EXPECT_FALSE(QFileInfo::exists(files.backupFile));
    EXPECT_FALSE(QFileInfo::exists(files.savedCommandFile));
    EXPECT_EQ(hookTestRead(files.script), ClaudeStatusLine::scriptText(files.statusFile, files.savedCommandFile).toUtf8());
    // The settings name the script itself as the command, so it needs its execute bits. The
    // support folder and the newly made settings are open to their owner alone.
    EXPECT_EQ(hookTestMode(files.script), 0755u);
    EXPECT_EQ(hookTestMode(files.supportFolder), 0700u);
    EXPECT_EQ(hookTestMode(files.settingsFile), 0600u);
}

TEST_F(ClaudeStatusLineHookTest, InstallAndRemoveKeepEverythingElseExactly)
{
    hookTestWrite(files.settingsFile, kUserSettings);
    // 0640 differs from the 0600 that new settings get, so a rewrite that did not carry the mode
    // over would show up below.
    ASSERT_EQ(::chmod(QFile::encodeName(files.settingsFile).constData(), 0640), 0);
    const QJsonObject before = hookTestSettings(files);

    ASSERT_EQ(ClaudeStatusLineHook::install(files), std::nullopt);
    // The backup is the file as it was, with its mode.
    EXPECT_EQ(hookTestRead(files.backupFile), kUserSettings);
    EXPECT_EQ(hookTestMode(files.backupFile), 0640u);
    EXPECT_EQ(hookTestMode(files.settingsFile), 0640u);
    // The saved command is the decoded text: the \" of the JSON has become a plain quote, and
    // nothing is added at the end.
    EXPECT_EQ(hookTestRead(files.savedCommandFile), R"(~/bin/line.sh --color "$X")");

    const QByteArray written = hookTestRead(files.settingsFile);
    // The bytes are searched, not the parsed value: 9007199254740993 is 2^53 + 1, which a double
    // cannot hold and would turn into 9007199254740992.
    EXPECT_TRUE(written.contains(R"("cleanupPeriodDays": 9007199254740993)")) << written.constData();
    EXPECT_TRUE(written.contains(R"("NEG": -9223372036854775807)")) << written.constData();
    EXPECT_TRUE(written.contains("grüß dich ✓ 😀")) << written.constData();
    EXPECT_TRUE(written.contains("Read(/etc/hosts)")) << "slashes unescaped";
    EXPECT_LT(written.indexOf("\"cleanupPeriodDays\""), written.indexOf("\"env\"")) << "keys sorted";
    EXPECT_TRUE(written.contains("\n    \"env\": {")) << "pretty";
    // Only the command may differ. Starting from the user's own status line keeps its padding of 2
    // in the expected object.
    QJsonObject expected = before;
    QJsonObject statusLine = expected.value("statusLine").toObject();
    statusLine.insert("command", ClaudeStatusLine::command(files.script));
    expected.insert("statusLine", statusLine);
    EXPECT_EQ(hookTestSettings(files), expected);

    // The script has not run here, so the test supplies the status file that remove has to delete.
    hookTestWrite(files.statusFile, "{}");
    ASSERT_EQ(ClaudeStatusLineHook::remove(files), std::nullopt);
    EXPECT_EQ(hookTestSettings(files), before);
    EXPECT_FALSE(QFileInfo::exists(files.statusFile));
    EXPECT_EQ(hookTestRead(files.backupFile), kUserSettings) << "the backup is made once";
    EXPECT_TRUE(QFileInfo::exists(files.script)) << "the script stays";
}

// Disconnecting right after connecting gives the user their file back as they laid it out; once
// they changed something else meanwhile, the settings are written in our layout with that change.
TEST_F(ClaudeStatusLineHookTest, RemoveGivesTheUsersOwnFileBackWhenNothingElseChanged)
{
    const QByteArray mine = "{\n  \"model\": \"opus\",\n  \"statusLine\": {\"type\": \"command\", \"command\": \"~/bin/line.sh\", \"padding\": 0}\n}\n";
    hookTestWrite(files.settingsFile, mine);
    ASSERT_EQ(ClaudeStatusLineHook::install(files), std::nullopt);
    // Proves that install really rewrote the file. Without this, the byte comparison after remove
    // would also pass if neither call had done anything.
    ASSERT_NE(hookTestRead(files.settingsFile), mine);
    ASSERT_EQ(ClaudeStatusLineHook::remove(files), std::nullopt);
    EXPECT_EQ(hookTestRead(files.settingsFile), mine);

    // The second cycle starts from the same bytes, but a theme is added between connecting and
    // disconnecting. Putting the backup back would now lose that theme, so remove has to edit the
    // current settings.
    ASSERT_EQ(ClaudeStatusLineHook::install(files), std::nullopt);
    QJsonObject changed = hookTestSettings(files);
    changed.insert("theme", "dark");
    ASSERT_EQ(ClaudeStatusLineHook::saveSettings(files, changed), std::nullopt);
    ASSERT_EQ(ClaudeStatusLineHook::remove(files), std::nullopt);
    // Compared as objects because the layout is no longer the user's: their command is back and
    // the theme is kept.
    QJsonObject expected = QJsonDocument::fromJson(mine).object();
    expected.insert("theme", "dark");
    EXPECT_EQ(hookTestSettings(files), expected);
    EXPECT_EQ(hookTestRead(files.backupFile), mine);
}

// Each connect and disconnect gives the file back as the user left it, also when they edited it
// between two cycles: a connect backs up the file as it is then, not as it was the first time.
TEST_F(ClaudeStatusLineHookTest, EveryCycleGivesTheUsersFileBackByteForByte)
{
    // The first two texts have no status line, the last two do and are equal, so a cycle over an
    // unchanged file is covered too. Odd spacing, a missing final line break and z before a would
    // not survive being parsed and written again.
    const QByteArray versions[] = {
        "{\n  \"model\": \"opus\"\n}\n",
        "{\n  \"model\":   \"sonnet\",\n  \"theme\": \"dark\"\n}",
        "{\"z\": 1, \"statusLine\": {\"type\": \"command\", \"command\": \"mine.sh\"}, \"a\": [1,2]}\n",
        "{\"z\": 1, \"statusLine\": {\"type\": \"command\", \"command\": \"mine.sh\"}, \"a\": [1,2]}\n",
    };
    // The cycles share one home, so the script and backup of one are still there when the next
    // begins.
    for (const QByteArray& mine : versions) {
        SCOPED_TRACE(mine.constData());
        hookTestWrite(files.settingsFile, mine);
        ASSERT_EQ(ClaudeStatusLineHook::install(files), std::nullopt);
        ASSERT_TRUE(ClaudeStatusLineHook::isInstalled(files));
        ASSERT_EQ(ClaudeStatusLineHook::remove(files), std::nullopt);
        EXPECT_EQ(hookTestRead(files.settingsFile), mine);
        // Matching this version, not the one before it, shows that the older backup was replaced.
        EXPECT_EQ(hookTestRead(files.backupFile), mine);
    }
}

// A saved command left from earlier has to go when the settings hold no status line. Otherwise
// remove would take "stale" for the user's command and put it into settings that never had one.
TEST_F(ClaudeStatusLineHookTest, InstallWithoutAStatusLineForgetsAnOldSavedCommand)
{
    hookTestWrite(files.settingsFile, R"({"theme":"light"})");
    hookTestWrite(files.savedCommandFile, "stale");
    ASSERT_EQ(ClaudeStatusLineHook::install(files), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(files.savedCommandFile));
    ASSERT_EQ(ClaudeStatusLineHook::remove(files), std::nullopt);
    EXPECT_EQ(hookTestSettings(files), (QJsonObject{{"theme", "light"}}));
}

// Settings that already run the hook are not written again, but a script that is gone, changed or
// lost its mode is put back: otherwise the status line breaks while we say it is connected.
TEST_F(ClaudeStatusLineHookTest, InstallWhenConnectedRepairsOnlyTheScript)
{
    ASSERT_EQ(ClaudeStatusLineHook::install(files), std::nullopt);
    // These bytes are the reference for every case below. The install above found no settings to
    // back up, so a backup appearing later could only come from a repair.
    const QByteArray settings = hookTestRead(files.settingsFile);
    const QByteArray script = hookTestRead(files.script);
    // The lambdas capture by reference and do their damage when the loop calls them. Each install
    // mends the script, so the next case starts from a whole one; the last case checks that an
    // intact hook is left as it is.
    const struct {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"script deleted", [&] { QFile::remove(files.script); }},
        {"script changed", [&] { hookTestWrite(files.script, "#!/bin/sh\nexit 1\n"); }},
        {"script not executable", [&] { ::chmod(QFile::encodeName(files.script).constData(), 0644); }},
        {"nothing wrong", [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        ASSERT_EQ(ClaudeStatusLineHook::install(files), std::nullopt);
        EXPECT_EQ(hookTestRead(files.script), script);
        EXPECT_EQ(hookTestMode(files.script), 0755u);
        EXPECT_EQ(hookTestRead(files.settingsFile), settings);
        EXPECT_FALSE(QFileInfo::exists(files.backupFile));
    }
}

// Removing when the settings do not run the hook writes nothing and makes no backup; the status
// file still goes.
TEST_F(ClaudeStatusLineHookTest, RemoveWhenNotConnectedWritesNothing)
{
    // One line with its keys out of alphabetical order: parsing and writing it again would change
    // the bytes, even with the same values.
    const QByteArray own = R"({"statusLine": {"command": "mine", "type": "command"}, "b": 1, "a": 2})";
    hookTestWrite(files.settingsFile, own);
    hookTestWrite(files.statusFile, "{}");
    ASSERT_EQ(ClaudeStatusLineHook::remove(files), std::nullopt);
    EXPECT_EQ(hookTestRead(files.settingsFile), own);
    EXPECT_FALSE(QFileInfo::exists(files.backupFile));
    EXPECT_FALSE(QFileInfo::exists(files.statusFile));
}

// Settings that cannot be read are never replaced: install and remove both fail, touching nothing.
TEST_F(ClaudeStatusLineHookTest, UnreadableSettingsFailBothWays)
{
    // 10 << 20 is 10,485,760, and with the 11 bytes around the padding the file has 10,485,771. It
    // is valid JSON, so its size is the only ground for refusing it.
    const QByteArray huge = "{\"pad\": \"" + QByteArray(10 << 20, 'x') + "\"}";
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"empty", [&] { hookTestWrite(files.settingsFile, ""); }},
        {"not JSON", [&] { hookTestWrite(files.settingsFile, "{\"theme\": dark"); }},
        {"an array", [&] { hookTestWrite(files.settingsFile, "[1, 2]"); }},
        {"10 MB", [&] { hookTestWrite(files.settingsFile, huge); }},
        {"a folder", [&] { QDir().mkpath(files.settingsFile); }},
        {"a FIFO", [&] { QDir().mkpath(QFileInfo(files.settingsFile).path());
                         ::mkfifo(QFile::encodeName(files.settingsFile).constData(), 0600); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty home: a folder or FIFO left at the settings path would get in
        // the way of the next one. The helpers create the missing folders again.
        QDir(temp.home()).removeRecursively();
        c.make();
        hookTestWrite(files.statusFile, "{}");
        const QFileInfo before(files.settingsFile);
        // Only a regular file is read back. Opening the FIFO for reading would wait for a writer
        // and hang the test.
        const QByteArray bytes = before.isFile() ? hookTestRead(files.settingsFile) : QByteArray();

        // install and remove have the same signature, so one loop holds both to the same error.
        // The status file must outlast both calls, which shows that remove gives up before it
        // deletes anything.
        for (const auto& operation : {ClaudeStatusLineHook::install, ClaudeStatusLineHook::remove}) {
            const std::optional<QString> error = operation(files);
            ASSERT_TRUE(error.has_value());
            EXPECT_TRUE(error->contains("cannot be read")) << error->toStdString();
            EXPECT_TRUE(error->contains(files.settingsFile)) << error->toStdString();
        }
        if (before.isFile()) {
            EXPECT_EQ(hookTestRead(files.settingsFile), bytes);
        }
        EXPECT_FALSE(QFileInfo::exists(files.script));
        EXPECT_FALSE(QFileInfo::exists(files.backupFile));
        EXPECT_TRUE(QFileInfo::exists(files.statusFile));
        EXPECT_FALSE(ClaudeStatusLineHook::isInstalled(files));
    }
}

// No settings at all counts as success. Unlike settings that run some other command, this case
// leaves the status file in place as well.
TEST_F(ClaudeStatusLineHookTest, RemoveWithoutSettingsTouchesNothing)
{
    hookTestWrite(files.statusFile, "{}");
    EXPECT_EQ(ClaudeStatusLineHook::remove(files), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(files.settingsFile));
    EXPECT_TRUE(QFileInfo::exists(files.statusFile));
}

// A saved command that is there but cannot be read must not be taken for none: removing the
// status line would lose the user's own.
TEST_F(ClaudeStatusLineHookTest, AnUnreadableSavedCommandStopsTheRemoval)
{
    hookTestWrite(files.settingsFile, R"({"statusLine": {"command": "mine"}})");
    ASSERT_EQ(ClaudeStatusLineHook::install(files), std::nullopt);
    const QByteArray installed = hookTestRead(files.settingsFile);
    // The order matters: the second case deletes the file of the first and puts a folder at its
    // path, where the first case could no longer write. The bytes ff and fe never occur in valid
    // UTF-8.
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"not UTF-8", [&] { hookTestWrite(files.savedCommandFile, "echo \xff\xfe"); }},
        {"a folder", [&] { QFile::remove(files.savedCommandFile); QDir().mkpath(files.savedCommandFile); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        hookTestWrite(files.statusFile, "{}");
        const std::optional<QString> error = ClaudeStatusLineHook::remove(files);
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->contains(files.savedCommandFile)) << error->toStdString();
        // The settings still run the hook after the failure, so the next case starts connected
        // without another install.
        EXPECT_EQ(hookTestRead(files.settingsFile), installed);
        EXPECT_TRUE(QFileInfo::exists(files.statusFile));
    }
}

// A settings file kept as a link (to a dotfiles folder) stays a link: its target is written.
TEST_F(ClaudeStatusLineHookTest, ALinkedSettingsFileStaysALink)
{
    const QString target = temp.path("dotfiles/claude settings.json");
    hookTestWrite(target, R"({"theme":"dark"})");
    // 0604 is neither the 0600 of new settings nor a common default, so finding it again after
    // install means that the target's mode was kept.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0604), 0);
    QDir().mkpath(QFileInfo(files.settingsFile).path());
    // The link is made at the settings path and points to the target. Its folder has to exist
    // first, since QFile::link creates none.
    ASSERT_TRUE(QFile::link(target, files.settingsFile));

    ASSERT_EQ(ClaudeStatusLineHook::install(files), std::nullopt);
    EXPECT_TRUE(QFileInfo(files.settingsFile).isSymLink());
    EXPECT_EQ(QFileInfo(files.settingsFile).symLinkTarget(), target);
    EXPECT_EQ(hookTestMode(target), 0604u);
    EXPECT_TRUE(ClaudeStatusLineHook::isInstalled(files));
    // The backup holds the content reached through the link.
    EXPECT_EQ(hookTestRead(files.backupFile), R"({"theme":"dark"})");
    ASSERT_EQ(ClaudeStatusLineHook::remove(files), std::nullopt);
    EXPECT_TRUE(QFileInfo(files.settingsFile).isSymLink());
    EXPECT_EQ(QJsonDocument::fromJson(hookTestRead(target)).object(), (QJsonObject{{"theme", "dark"}}));
}

// The save has to fail with a message, leaving the link in place and the hook not installed.
// Swapping the link for a regular file would hide the problem and cut the user's settings off from
// their real place.
TEST_F(ClaudeStatusLineHookTest, AFailedSaveIsReported)
{
    // A link into a folder that does not exist: there is nowhere to write.
    QDir().mkpath(QFileInfo(files.settingsFile).path());
    ASSERT_TRUE(QFile::link(temp.path("gone/settings.json"), files.settingsFile));
    const std::optional<QString> error = ClaudeStatusLineHook::install(files);
    ASSERT_TRUE(error.has_value());
    // The message has to name the place the link points to, where the write failed.
    EXPECT_TRUE(error->contains("gone/settings.json")) << error->toStdString();
    EXPECT_TRUE(QFileInfo(files.settingsFile).isSymLink());
    EXPECT_FALSE(ClaudeStatusLineHook::isInstalled(files));
}

// Installed under a home whose path holds a space, a quote and a dollar sign, the command Claude
// Code runs through its shell saves the limits and runs the user's own command once.
TEST_F(ClaudeStatusLineHookTest, TheInstalledHookRunsUnderAnAwkwardHome)
{
    const QString awkward = temp.path("it's my $HOME");
    const ClaudeHookFiles odd = ClaudeHookFiles::in(awkward + "/.local/share/Pellandrine", awkward);
    const QString counter = temp.path("runs");
    // Each run appends a line, so a second run would leave "ran\nran\n". The cat takes in the
    // input that the script pipes to the command.
    const QString mine = "echo ran >> '" + counter + "'; cat >/dev/null";
    hookTestWrite(odd.settingsFile, QJsonDocument(QJsonObject{{"statusLine", QJsonObject{{"command", mine}}}}).toJson());
    ASSERT_EQ(ClaudeStatusLineHook::install(odd), std::nullopt);
    // The second install finds the hook in the settings and must not save it as the user's
    // command, or the script would end up running itself in place of the counter.
    ASSERT_EQ(ClaudeStatusLineHook::install(odd), std::nullopt);

    QProcess shell;
    shell.start("/bin/sh", {"-c", hookTestCommand(odd)});
    ASSERT_TRUE(shell.waitForStarted());
    // The script saves only input that contains "rate_limits". It reads through $(cat), which
    // drops final line breaks; this text has none, so the saved bytes can equal it.
    const QByteArray input = R"({"rate_limits":{"five_hour":{"used_percentage":41,"resets_at":1900000000}}})";
    shell.write(input);
    // The script's cat reads to the end of its input, so without closing the channel the wait
    // below would run into its timeout.
    shell.closeWriteChannel();
    ASSERT_TRUE(shell.waitForFinished(20000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().constData();
    EXPECT_EQ(hookTestRead(odd.statusFile), input);
    EXPECT_EQ(hookTestRead(counter), "ran\n");
}
