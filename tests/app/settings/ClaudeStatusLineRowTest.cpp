/*
 * Drives the row that puts this app's command into the `statusLine` entry of Claude's settings
 * file and takes it out again, on real files in a temporary home. A test writes a settings file,
 * builds the row, which reads it, and clicks; then it compares the row's state with what the file
 * holds. A click connects or disconnects depending on the state shown. When it fails, the row
 * shows failureText and the settings file keeps its bytes.
 */
#include "support/FakeSystemLog.h"
#include "support/TempHome.h"

#include "settings/ClaudeStatusLineRow.h"

#include <PellandrineCore/agents/ClaudeStatusLine.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

using namespace quorvelle;
using namespace testing_support;

namespace {

// `files` is worked out from `home`, and members are made in the order they are declared, so
// `home` has to stand above it.
class ClaudeStatusLineRowTest : public ::testing::Test {
protected:
    // A file that is missing or cannot be opened gives empty bytes, so before and after can be
    // compared even where no file exists.
    [[nodiscard]] QByteArray settingsBytes() const
    {
        QFile file(files.settingsFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Broken JSON and a top-level array both come out as an empty object, which is why the tests
    // on such files compare bytes.
    [[nodiscard]] QJsonObject settingsObject() const { return QJsonDocument::fromJson(settingsBytes()).object(); }
    // The file is closed on return, so the row reads the full bytes. A failed ASSERT leaves just
    // this helper; the test itself goes on.
    void writeSettings(const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(files.settingsFile).path());
        QFile file(files.settingsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    [[nodiscard]] QString ours() const { return pellandrine::ClaudeStatusLine::command(files.script); }

    TempHome home;
    FakeSystemLog log;
    pellandrine::ClaudeHookFiles files =
        pellandrine::ClaudeHookFiles::in(home.path(".local/share/Pellandrine"), home.home());
};

// Each kind of settings file the row may find: how it starts, what a click does, and what a
// second click gives back.
TEST_F(ClaudeStatusLineRowTest, EverySettingsFileGivesAClearState)
{
    const QString script = files.script;
    // Makes a JSON string literal to paste into the cases: {"c":"/x"} loses the five characters
    // {"c": in front and the closing brace, which leaves "/x" with its quotes and any escapes.
    const QByteArray quoted = QJsonDocument(QJsonObject{{"c", ours()}}).toJson(QJsonDocument::Compact).mid(5).chopped(1);
    const QByteArray bare = QJsonDocument(QJsonObject{{"c", script}}).toJson(QJsonDocument::Compact).mid(5).chopped(1);
    const struct {
        const char* name;
        // Nothing: no file; with `noFolder`, no ~/.claude either.
        std::optional<QByteArray> file;
        bool noFolder;
        bool connectedAtFirst;
        // True where the file is not a valid JSON object. The row must not replace such content
        // with its own.
        bool clickFails;
    } cases[] = {
        {"no file", std::nullopt, false, false, false},
        {"no ~/.claude", std::nullopt, true, false, false},
        {"an array", QByteArray("[]"), false, false, true},
        {"invalid JSON", QByteArray("{\"theme\": \"dark\","), false, false, true},
        {"no statusLine", QByteArray(R"({"theme": "dark"})"), false, false, false},
        {"statusLine a string", QByteArray(R"({"statusLine": "echo hi", "theme": "dark"})"), false, false, false},
        {"another program's line",
         QByteArray(R"({"statusLine": {"type": "command", "command": "~/bin/line.sh", "padding": 2}})"), false, false,
         false},
        {"ours, quoted", QByteArray(R"({"statusLine": {"type": "command", "command": )" + quoted + "}}"), false, true,
         false},
        {"ours, bare, as an earlier version wrote", QByteArray(R"({"statusLine": {"type": "command", "command": )" + bare + "}}"),
         false, true, false},
        {"ours without type", QByteArray(R"({"statusLine": {"command": )" + quoted + "}}"), false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty home; a command saved by the case before could otherwise
        // be given back in this one.
        QDir(home.home()).removeRecursively();
        QDir().mkpath(home.home());
        if (!c.noFolder)
            QDir().mkpath(QFileInfo(files.settingsFile).path());
        if (c.file)
            writeSettings(*c.file);
        const QByteArray before = settingsBytes();

        ClaudeStatusLineRow row(files, log);
        EXPECT_EQ(row.isConnected(), c.connectedAtFirst);
        EXPECT_EQ(row.failure(), QString());

        row.click();
        if (c.clickFails) {
            EXPECT_EQ(row.failure(), ClaudeStatusLineRow::failureText);
            EXPECT_FALSE(row.isConnected());
            // A refused click writes neither the settings nor a backup of them.
            EXPECT_EQ(settingsBytes(), before);
            EXPECT_FALSE(QFileInfo::exists(files.backupFile));
            continue;
        }
        EXPECT_EQ(row.failure(), QString());
        EXPECT_EQ(row.isConnected(), !c.connectedAtFirst);
        if (!c.connectedAtFirst) {
            EXPECT_EQ(settingsObject().value("statusLine").toObject().value("command").toString(), ours());
            if (c.file && c.file->contains("theme")) {
                EXPECT_EQ(settingsObject().value("theme").toString(), "dark");
            }
            if (c.file && c.file->contains("padding")) {
                EXPECT_EQ(settingsObject().value("statusLine").toObject().value("padding").toInt(), 2);
            }

            // Disconnecting puts the user's own line back, with what it held besides.
            row.click();
            EXPECT_EQ(row.failure(), QString());
            EXPECT_FALSE(row.isConnected());
            const QJsonObject after = settingsObject();
            // A command that was there before connecting comes back. Where there was none, the
            // entry goes away altogether; the plain string "echo hi" ends that way too.
            if (c.file && c.file->contains("~/bin/line.sh")) {
                EXPECT_EQ(after.value("statusLine").toObject(),
                          (QJsonObject{{"type", "command"}, {"command", "~/bin/line.sh"}, {"padding", 2}}));
            } else {
                EXPECT_FALSE(after.contains("statusLine"));
            }
        } else {
            // Connected from the start, so there is no saved command to give back and one click
            // removes the entry.
            EXPECT_FALSE(settingsObject().contains("statusLine"));
        }
    }
}

TEST_F(ClaudeStatusLineRowTest, AFailureShowsUntilTheNextClickThatWorks)
{
    writeSettings("{\"theme\": ");
    ClaudeStatusLineRow row(files, log);
    QSignalSpy failures(&row, &ClaudeStatusLineRow::failureChanged);
    row.click();
    EXPECT_EQ(row.failure(), ClaudeStatusLineRow::failureText);
    EXPECT_EQ(failures.size(), 1);
    EXPECT_EQ(log.lines.size(), 1);
    // Clicked again unmended: the same message, nothing new to announce.
    row.click();
    EXPECT_EQ(failures.size(), 1);

    writeSettings(R"({"theme": "dark"})");
    row.click();
    EXPECT_EQ(row.failure(), QString());
    EXPECT_TRUE(row.isConnected());

    // Showing the pane again clears a failure and reads the file again.
    row.click();
    // Disconnect first: the row has to be on Connect when the file turns into an array, because
    // disconnecting from a broken file is no failure and would leave nothing for reset() to clear.
    ASSERT_FALSE(row.isConnected());
    writeSettings("[]");
    row.click();
    EXPECT_FALSE(row.failure().isEmpty());
    row.reset();
    EXPECT_EQ(row.failure(), QString());
    EXPECT_FALSE(row.isConnected());
}

TEST_F(ClaudeStatusLineRowTest, FailedWritesKeepTheRowOnWhatTheFileSays)
{
    // Connecting: the support folder cannot be made where a file stands.
    writeSettings(R"({"statusLine": {"type": "command", "command": "mine"}})");
    const QByteArray before = settingsBytes();
    // Just the parent is made, so that a plain file can take the support folder's own name.
    QDir().mkpath(QFileInfo(files.supportFolder).path());
    {
        QFile blocker(files.supportFolder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    ClaudeStatusLineRow row(files, log);
    row.click();
    EXPECT_EQ(row.failure(), ClaudeStatusLineRow::failureText);
    EXPECT_FALSE(row.isConnected());
    EXPECT_EQ(settingsBytes(), before);

    // Disconnecting: the user's own command cannot be read back, so the hook stays in place.
    QFile::remove(files.supportFolder);
    row.click();
    ASSERT_TRUE(row.isConnected());
    // A folder under the saved command's name cannot be read as a file. Removing the hook now
    // would lose the user's "mine", so the click fails with the settings untouched.
    QFile::remove(files.savedCommandFile);
    QDir().mkpath(files.savedCommandFile);
    const QByteArray connected = settingsBytes();
    row.click();
    EXPECT_EQ(row.failure(), ClaudeStatusLineRow::failureText);
    EXPECT_TRUE(row.isConnected());
    EXPECT_EQ(settingsBytes(), connected);
}

// Another program breaks the file while the row shows Disconnect: nothing of ours is left to take
// away, so no message, and the row turns to Connect.
TEST_F(ClaudeStatusLineRowTest, DisconnectingABrokenFileIsNoFailure)
{
    ClaudeStatusLineRow row(files, log);
    row.click();
    ASSERT_TRUE(row.isConnected());
    writeSettings("{ not json");
    row.click();
    EXPECT_EQ(row.failure(), QString());
    EXPECT_FALSE(row.isConnected());
    EXPECT_EQ(settingsBytes(), "{ not json");
}

} // namespace
