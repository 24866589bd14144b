/*
 * Checks the desktop entry that starts the program with the session: its text, its place, how it
 * is switched on and off, and what counts as on. setEnabled returns an error text or nothing, so
 * EXPECT_FALSE on it means success. The quoting is tested twice, once as text against a table and
 * once by letting gio launch a script through the entry and reading back the arguments it got.
 */
#include "support/TempHome.h"

#include "platform/linux/XdgAutostart.h"

#include <QtCore/QFile>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>

#include <gtest/gtest.h>

using namespace quorvelle;
using testing_support::TempHome;

namespace {

// Gives an empty string when the file cannot be opened, so a missing entry fails the text checks
// that follow.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(XdgAutostartTest, EnablingWritesAnEntryAndDisablingRemovesIt)
{
    TempHome home;
    XdgAutostart autostart(home.configHome(), "quorvelle", "/opt/Quorvelle/bin/Quorvelle");
    EXPECT_EQ(autostart.entryPath(), home.configHome() + "/autostart/quorvelle.desktop");

    EXPECT_FALSE(autostart.setEnabled(false)); // nothing to remove is no failure
    EXPECT_FALSE(autostart.setEnabled(true));
    const QString text = readAll(autostart.entryPath());
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nExec=\"/opt/Quorvelle/bin/Quorvelle\" -platform xcb\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nIcon=quorvelle\n"));
    // The mask picks out the read and write bits of other users; neither may be set on the entry.
    EXPECT_EQ(QFileInfo(autostart.entryPath()).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);

    EXPECT_FALSE(autostart.setEnabled(false));
    EXPECT_FALSE(QFileInfo::exists(autostart.entryPath()));
}

TEST(XdgAutostartTest, TheProgramPathIsOneQuotedArgument)
{
    // Two layers of escaping add up. Inside the quotes, Exec puts a backslash before $, ", ` and
    // the backslash itself; the desktop file's string rules then double each backslash. So $
    // becomes \\$ and one backslash becomes four. A percent sign is doubled because Exec uses it
    // for field codes, while spaces and semicolons need only the quotes.
    const struct {
        const char* program;
        const char* exec; // as it stands in the file
    } cases[] = {
        {"/opt/My Apps/Quorvelle", R"("/opt/My Apps/Quorvelle")"},
        {"/opt/$HOME/q", R"("/opt/\\$HOME/q")"},
        {"/opt/a\"b/q", R"("/opt/a\\"b/q")"},
        {"/opt/a`id`/q", R"("/opt/a\\`id\\`/q")"},
        {"/opt/back\\slash/q", R"("/opt/back\\\\slash/q")"},
        {"/opt/100%/q", R"("/opt/100%%/q")"},
        {"/opt/a;rm -rf ~/q", R"("/opt/a;rm -rf ~/q")"},
    };
    for (const auto& c : cases) {
        QString error;
        const auto text = XdgAutostart::entryText(QString::fromUtf8(c.program), "quorvelle", &error);
        ASSERT_TRUE(text) << c.program;
        EXPECT_TRUE(text->contains("\nExec=" + QString::fromUtf8(c.exec) + " -platform xcb\n")) << c.program << "\n"
                                                                                  << text->toStdString();
    }
    // A relative path is refused, and so are line breaks: a newline in the path would end the Exec
    // line and let the rest stand as a key of its own.
    for (const char* bad : {"Quorvelle", "bin/Quorvelle", "/opt/q\nExec=/bin/sh", "/opt/q\r"}) {
        QString error;
        EXPECT_FALSE(XdgAutostart::entryText(QString::fromUtf8(bad), "quorvelle", &error)) << bad;
        EXPECT_FALSE(error.isEmpty());
    }
}

// Started as the session starts it (gio launch reads Exec by the desktop entry rules), the entry
// runs the program itself with Qt's X11 option, as the menu's entry does, whatever its folder's
// name holds. A program that writes down its arguments stands in for Quorvelle.
TEST(XdgAutostartTest, TheSessionStartsTheProgramAsTheMenuDoes)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        GTEST_SKIP() << "gio is not installed";
    // GLib looks for the program before it undoes "%%", so a folder with "%" is left to the
    // install script's test, which reads Exec by the rules themselves.
    for (const char* odd : {"a b", "a=b", "QT_QPA_PLATFORM=wayland", "a\"b", "it's", "$HOME", "back\\slash",
                            "all = \" ' $ \\ ~ ; & | * ? # ( ) ` < >"}) {
        SCOPED_TRACE(odd);
        TempHome home;
        const QString folder = home.root() + QStringLiteral("/prefix ") + QString::fromUtf8(odd);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString program = folder + QStringLiteral("/Quorvelle");
        QFile stand(program);
        ASSERT_TRUE(stand.open(QIODevice::WriteOnly));
        // The script writes one argument per line to a ".part" file and renames it when done, so
        // the ".args" file never appears half written. $0 is the program's path, which puts both
        // files beside it.
        stand.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"$0.part\" && mv \"$0.part\" \"$0.args\"\n");
        stand.close();
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        XdgAutostart autostart(home.configHome(), "quorvelle", program);
        ASSERT_FALSE(autostart.setEnabled(true));
        QProcess launch;
        launch.start(gio, {QStringLiteral("launch"), autostart.entryPath()});
        ASSERT_TRUE(launch.waitForFinished(30'000));
        EXPECT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
        QFile args(program + QStringLiteral(".args"));
        // gio may return before the program it launched has finished, so its exit code does not
        // prove that the arguments are there; the loop polls for the file up to the deadline.
        QDeadlineTimer deadline(30'000);
        while (!args.exists() && !deadline.hasExpired())
            QThread::msleep(20);
        ASSERT_TRUE(args.open(QIODevice::ReadOnly)) << readAll(autostart.entryPath()).toStdString();
        EXPECT_EQ(args.readAll(), "-platform\nxcb\n") << readAll(autostart.entryPath()).toStdString();
    }
}

TEST(XdgAutostartTest, FailuresAreReportedNotThrown)
{
    TempHome home;
    // A plain file takes the place of the autostart folder, so the folder cannot be created and
    // the entry cannot be written.
    home.write(".config/autostart", "a file, not a folder");
    XdgAutostart autostart(home.configHome(), "quorvelle", "/opt/Quorvelle");
    const auto error = autostart.setEnabled(true);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->isEmpty());

    XdgAutostart relative(home.configHome(), "quorvelle", "Quorvelle");
    EXPECT_TRUE(relative.setEnabled(true));
}

} // namespace

namespace {

TEST(XdgAutostartTest, OnExactlyWhenOurEntryExistsAndIsNotHidden)
{
    TempHome home;
    XdgAutostart autostart(home.configHome(), "quorvelle", "/opt/Quorvelle");
    EXPECT_FALSE(autostart.isEnabled());
    ASSERT_FALSE(autostart.setEnabled(true));
    EXPECT_TRUE(autostart.isEnabled());

    struct Case {
        const char* text;
        bool enabled;
    };
    // What turns an existing entry off is Hidden=true in its [Desktop Entry] group, with or
    // without spaces around the equals sign. An empty file has no such key and so counts as on.
    const Case cases[] = {
        {"[Desktop Entry]\nType=Application\nHidden=true\n", false},
        {"[Desktop Entry]\nType=Application\nHidden = true\n", false},
        {"[Desktop Entry]\nType=Application\nHidden=false\n", true},
        // Hidden in another group is not the entry's.
        {"[Desktop Entry]\nType=Application\n[Desktop Action x]\nHidden=true\n", true},
        {"", true},
    };
    for (const Case& c : cases) {
        // Writing over the entry from outside and asking the same object again shows that
        // isEnabled looks at the file each time and does not remember the last setEnabled.
        home.write(".config/autostart/quorvelle.desktop", c.text);
        EXPECT_EQ(autostart.isEnabled(), c.enabled) << c.text;
    }
    // Disabling removes the entry even though its text is no longer what setEnabled wrote; the
    // last case left it empty.
    ASSERT_FALSE(autostart.setEnabled(false));
    EXPECT_FALSE(autostart.isEnabled());
}

} // namespace
