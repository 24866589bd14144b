#include "support/FakeSystemLog.h"
#include "support/TempHome.h"

#include "platform/linux/DefaultApplication.h"

#include <QtCore/QFile>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

using namespace std::chrono_literals;
using namespace quorvelle;
using testing_support::FakeSystemLog;
using testing_support::TempHome;

namespace {

class DefaultApplicationTest : public testing::Test {
protected:
    DefaultApplicationTest()
    {
        home.write("data/applications/org.example.Calendar.desktop",
            "[Desktop Entry]\nType=Application\nName=Calendar\nExec=calendar\n");
        // gio stands in for the real one and writes down what it was asked to launch.
        script("gio", "printf '%s\\n' \"$@\" > '" + home.path("launched") + "'\n");
    }

    void script(const QString& name, const QString& body)
    {
        const QString path = home.write("bin/" + name, ("#!/bin/sh\n" + body).toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Runs one launch and returns whether it started an application.
    bool launch(std::chrono::milliseconds timeout = 5s)
    {
        DefaultApplication application({ home.path("bin") }, { home.path("data") }, log, timeout);
        QSignalSpy finished(&application, &DefaultApplication::finished);
        application.launch("text/calendar");
        if (finished.isEmpty() && !finished.wait(10'000))
            return false;
        return finished.first().first().toBool();
    }

    QStringList launched() const
    {
        QFile file(home.path("launched"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }

    TempHome home;
    FakeSystemLog log;
};

TEST_F(DefaultApplicationTest, LaunchesTheDefaultHandlersEntry)
{
    script("xdg-mime", "[ \"$1 $2 $3\" = 'query default text/calendar' ] && echo org.example.Calendar.desktop\n");
    EXPECT_TRUE(launch());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !launched().isEmpty(); }, 5000));
    EXPECT_EQ(launched(), (QStringList { "launch", home.path("data/applications/org.example.Calendar.desktop") }));
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join('\n').toStdString();
}

TEST_F(DefaultApplicationTest, NoDefaultDoesNothing)
{
    script("xdg-mime", "exit 0\n");
    EXPECT_FALSE(launch());
    // Time for a launch that must not happen.
    QTest::qWait(200);
    EXPECT_TRUE(launched().isEmpty());
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(DefaultApplicationTest, AnAnswerThatIsNoDesktopIdIsRefused)
{
    for (const char* answer : { "../../../../tmp/evil.desktop", "org.example.Calendar.desktop; rm -rf ~",
             "/usr/share/applications/org.example.Calendar.desktop", "missing.desktop", "org.example.Calendar" }) {
        script("xdg-mime", QStringLiteral("echo '%1'\n").arg(answer));
        EXPECT_FALSE(launch()) << answer;
    }
    // Time for a launch that must not happen.
    QTest::qWait(200);
    EXPECT_TRUE(launched().isEmpty());
    EXPECT_EQ(log.lines.size(), 5);
}

TEST_F(DefaultApplicationTest, AQueryThatHangsIsKilledWithWhatItStarted)
{
    const QString child = home.path("child");
    script("xdg-mime", "sleep 60 &\necho $! > '" + child + "'\nwait\n");
    EXPECT_FALSE(launch(300ms));
    EXPECT_TRUE(log.contains("did not answer")) << log.lines.join('\n').toStdString();
    QFile file(child);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t pid = file.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);
    // Gone, or at most a zombie waiting for its new parent to collect it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
        },
        5000));
}

TEST_F(DefaultApplicationTest, AnAnswerWithoutEndIsCutAndEnded)
{
    // A first line that would do, and then no end of them: nothing is launched on a part answer.
    script("xdg-mime", "yes org.example.Calendar.desktop\n");
    EXPECT_FALSE(launch());
    EXPECT_TRUE(log.contains("answered too much")) << log.lines.join('\n').toStdString();
    // Time for a launch that must not happen.
    QTest::qWait(200);
    EXPECT_TRUE(launched().isEmpty());
}

TEST_F(DefaultApplicationTest, WithoutXdgMimeNothingIsLaunched)
{
    EXPECT_FALSE(launch());
    EXPECT_TRUE(log.contains("xdg-mime is not installed"));
}

// Who opens a file is asked by the file's type, read from it on the worker; the answer names an
// application only when its entry is there, and says when no one could be asked.
TEST_F(DefaultApplicationTest, FindsTheHandlerOfAFilesType)
{
    home.write("Downloads/notes.txt", "some words\n");
    home.write("Downloads/folder/inside.txt", "");
    struct Case {
        const char* name;
        QString xdgMime;
        QString path;
        std::optional<QString> handler;
        QString askedType;
    };
    const QString asked = home.path("asked");
    const QString answering = "printf '%s' \"$3\" > '" + asked + "'\n";
    const Case cases[] = {
        { "a default with its entry", answering + "echo org.example.Calendar.desktop\n", home.path("Downloads/notes.txt"),
            QString("org.example.Calendar.desktop"), "text/plain" },
        { "a folder without a default", answering + "exit 0\n", home.path("Downloads/folder"), QString(),
            "inode/directory" },
        { "a default whose entry is gone", answering + "echo missing.desktop\n", home.path("Downloads/notes.txt"),
            QString(), "text/plain" },
        { "xdg-mime fails", answering + "exit 3\n", home.path("Downloads/notes.txt"), std::nullopt, "text/plain" },
        { "no xdg-mime", QString(), home.path("Downloads/notes.txt"), std::nullopt, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(home.path("bin/xdg-mime"));
        QFile::remove(asked);
        if (!c.xdgMime.isEmpty())
            script("xdg-mime", c.xdgMime);
        DefaultApplication application({ home.path("bin") }, { home.path("data") }, log);
        QList<std::optional<QString>> answers;
        application.findHandler(c.path, [&](const std::optional<QString>& handler) { answers.append(handler); });
        // Never inside the call.
        EXPECT_TRUE(answers.isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.isEmpty(); }, 10'000));
        EXPECT_EQ(answers, QList<std::optional<QString>> { c.handler });
        QFile file(asked);
        EXPECT_EQ(file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString(), c.askedType);
    }
    // Nothing was launched by asking.
    EXPECT_TRUE(launched().isEmpty());
}

} // namespace
