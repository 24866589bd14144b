#include "support/TempHome.h"

#include "platform/CommandRunner.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <thread>
#include <unistd.h>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

namespace {

// A tiny shell script, executable, in the test's home.
QString commandRunnerScript(const TempHome& home, const QString& name, const QByteArray& body)
{
    const QString path = home.write("bin/" + name, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The live processes (zombies are dead) whose process group is `group`, from /proc.
QList<int> commandRunnerGroupMembers(int group)
{
    QList<int> members;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList({}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : pids) {
        bool isPid = false;
        const int pid = name.toInt(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // pid (comm) state ppid pgrp ...
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields.at(0) != "Z" && fields.at(2).toInt() == group)
            members.append(pid);
    }
    return members;
}

bool commandRunnerGroupIsGone(int group)
{
    return QTest::qWaitFor([group] { return commandRunnerGroupMembers(group).isEmpty(); }, 3000);
}

class CommandRunnerTest : public testing::Test {
protected:
    QString script(const QString& name, const QByteArray& body) { return commandRunnerScript(home, name, body); }

    TempHome home;
};

TEST_F(CommandRunnerTest, ReportsStatusAndEveryByteOfOutputWithoutInput)
{
    const struct {
        const char* name;
        QByteArray body;
        int status;
        QByteArray output;
    } cases[] = {
        {"silent", "exit 0\n", 0, ""},
        {"fails", "printf 'went wrong'\nexit 1\n", 1, "went wrong"},
        {"stderr is not output", "echo oops >&2\necho fine\n", 0, "fine\n"},
        // Input is the null device: cat ends at once instead of waiting for the caller.
        {"reads input", "cat\necho read-all\n", 0, "read-all\n"},
        {"arguments as given", "printf '%s|' \"$@\"\n", 0, "a b|$HOME|;rm -rf /|"},
    };
    for (const auto& c : cases) {
        const auto result = CommandRunner::run(
            {script(c.name, c.body), {"a b", "$HOME", ";rm -rf /"}, {}, {}, 10s});
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->status, c.status) << c.name;
        EXPECT_EQ(result->output, c.output) << c.name;
    }
}

TEST_F(CommandRunnerTest, ExtraVariablesReplaceInheritedOnesButPathIsAlwaysTheFixedOne)
{
    qputenv("GIT_DIR", "/somewhere/else/.git");
    qputenv("COMMAND_RUNNER_INHERITED", "inherited");
    const auto result = CommandRunner::run(
        {script("env", "printf '%s|%s|%s|%s' \"$PATH\" \"$COMMAND_RUNNER_INHERITED\" \"$EXTRA\" \"${GIT_DIR-unset}\"\n"),
         {},
         {{"PATH", "/evil"}, {"EXTRA", "x"}, {"COMMAND_RUNNER_INHERITED", "replaced"}},
         {"GIT_"},
         10s});
    qunsetenv("GIT_DIR");
    qunsetenv("COMMAND_RUNNER_INHERITED");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->output, QByteArray(CommandRunner::kSearchPath) + "|replaced|x|unset");
}

TEST_F(CommandRunnerTest, AToolThatCannotStartGivesNothing)
{
    const QString plain = home.write("bin/plain", "#!/bin/sh\necho never\n");
    QFile::setPermissions(plain, QFile::ReadOwner | QFile::WriteOwner);
    for (const QString& path : {home.path("bin/missing"), plain, home.path("bin")})
        EXPECT_FALSE(CommandRunner::run({path, {}, {}, {}, 5s})) << path.toStdString();
}

TEST_F(CommandRunnerTest, OutputBeyondAPipeBufferIsReadWhileWaiting)
{
    const auto result
        = CommandRunner::run({script("big", "head -c 20000000 /dev/zero\n"), {}, {}, {}, 60s, true, 32 * 1024 * 1024});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 0);
    EXPECT_EQ(result->output.size(), 20'000'000);
}

TEST_F(CommandRunnerTest, TheChildLeadsAProcessGroupOfItsOwn)
{
    const auto result = CommandRunner::run({script("group", "echo $$\ncut -d' ' -f5 /proc/$$/stat\n"), {}, {}, {}, 10s});
    ASSERT_TRUE(result);
    const QList<QByteArray> lines = result->output.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), lines.at(1));
    EXPECT_NE(lines.at(1).toInt(), int(::getpgrp()));
}

TEST_F(CommandRunnerTest, ATimeOutEndsTheToolWithWhatItPrinted)
{
    QElapsedTimer clock;
    clock.start();
    const auto result = CommandRunner::run({script("slow", "echo $$\necho before\nsleep 30\n"), {}, {}, {}, 1s});
    ASSERT_TRUE(result);
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(result->status, SIGTERM);
    const QList<QByteArray> lines = result->output.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(1), "before");
    // The sleep went with its shell.
    EXPECT_TRUE(commandRunnerGroupIsGone(lines.at(0).toInt()));
}

TEST_F(CommandRunnerTest, AToolThatIgnoresTheRequestIsKilledWithEverythingItStarted)
{
    QElapsedTimer clock;
    clock.start();
    // Ignored signals are inherited: the background sleep, which holds the output too, ignores
    // the request as well.
    const auto result = CommandRunner::run(
        {script("stubborn", "trap '' TERM\necho $$\nsleep 1000 &\nsleep 1000\n"), {}, {}, {}, 1s});
    ASSERT_TRUE(result);
    EXPECT_LT(clock.elapsed(), 7000);
    EXPECT_GE(clock.elapsed(), 2900);
    EXPECT_EQ(result->status, SIGKILL);
    const int group = result->output.trimmed().toInt();
    ASSERT_GT(group, 0);
    EXPECT_TRUE(commandRunnerGroupIsGone(group)) << commandRunnerGroupMembers(group).size();
}

TEST_F(CommandRunnerTest, AGrandchildHoldingTheOutputDoesNotHoldTheCaller)
{
    QElapsedTimer clock;
    clock.start();
    const auto result = CommandRunner::run({script("leaves", "sleep 1000 &\necho $$\nexit 0\n"), {}, {}, {}, 20s});
    ASSERT_TRUE(result);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(result->status, 0);
    const int group = result->output.trimmed().toInt();
    ASSERT_GT(group, 0);
    EXPECT_TRUE(commandRunnerGroupIsGone(group));
}

// A tool that floods its output keeps at most the limit and is ended as soon as it passes it,
// with whatever it started, long before its time-out; also when it ignores the request to end.
TEST_F(CommandRunnerTest, AToolThatFloodsItsOutputIsEndedAtTheLimit)
{
    const struct {
        const char* name;
        QByteArray body;
    } cases[] = {
        {"endless", "echo $$\nexec cat /dev/zero\n"},
        {"burst", "echo $$\nhead -c 1000000000 /dev/zero\nsleep 1000\n"},
        {"stubborn", "trap '' TERM\necho $$\nsh -c 'cat /dev/zero' &\nsleep 1000 &\ncat /dev/zero\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        const auto result = CommandRunner::run({script(c.name, c.body), {}, {}, {}, 120s});
        ASSERT_TRUE(result);
        EXPECT_LT(clock.elapsed(), 10'000);
        EXPECT_TRUE(result->outputCut);
        EXPECT_FALSE(result->timedOut);
        EXPECT_NE(result->status, 0);
        EXPECT_EQ(result->output.size(), CommandRunner::kOutputLimit);
        const int group = result->output.left(result->output.indexOf('\n')).toInt();
        ASSERT_GT(group, 0);
        EXPECT_TRUE(commandRunnerGroupIsGone(group)) << commandRunnerGroupMembers(group).size();
    }
}

// Quitting ends every command still running with all it started, also one that ignores the
// request to end, and kills one that starts afterwards at once. Run in a child process of the
// test, as it leaves the runner refusing for good.
TEST_F(CommandRunnerTest, QuittingEndsEveryRunningGroup)
{
    const QString groupFile = home.path("group");
    const QString stubborn
        = script("stubborn", "trap '' TERM\necho $$ > '" + QFile::encodeName(groupFile) + "'\nsleep 1000 &\nsleep 1000\n");
    const QString late = script("late", "sleep 1000\n");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::optional<CommandRunner::Result> first;
            std::thread running([&] { first = CommandRunner::run({stubborn, {}, {}, {}, 600s}); });
            QFile file(groupFile);
            if (!QTest::qWaitFor([&] { return file.size() > 0; }, 5000))
                std::_Exit(2);
            file.open(QIODevice::ReadOnly);
            const int group = file.readAll().trimmed().toInt();
            QElapsedTimer clock;
            clock.start();
            CommandRunner::endAll(300ms);
            running.join();
            if (!first || clock.elapsed() > 3000 || !commandRunnerGroupIsGone(group))
                std::_Exit(3);
            clock.restart();
            const auto second = CommandRunner::run({late, {}, {}, {}, 600s});
            std::_Exit(second && clock.elapsed() < 3000 ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

// An application killed outright quits nothing: its commands and all they started are ended even so,
// the children of the command in its group too (the command's own end on its parent's death does
// not reach them). The application is a child process of the test.
TEST_F(CommandRunnerTest, AnApplicationKilledOutrightLeavesNoCommandRunning)
{
    // The death test's child runs the test anew, in a home of its own: it writes where this run
    // reads, which it is told through its environment.
    const char* recordedIn = "QUORVELLE_TEST_KILLED_GROUP";
    if (qEnvironmentVariableIsEmpty(recordedIn))
        qputenv(recordedIn, QFile::encodeName(home.path("killed-group")));
    const QString groupFile = qEnvironmentVariable(recordedIn);
    const QString hung
        = script("hung", "sleep 1000 &\necho $$ > '" + QFile::encodeName(groupFile) + "'\nwait\n");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::thread running([&] { static_cast<void>(CommandRunner::run({hung, {}, {}, {}, 600s})); });
            QFile file(groupFile);
            if (!QTest::qWaitFor([&] { return file.size() > 0; }, 5000))
                std::_Exit(2);
            ::kill(::getpid(), SIGKILL);
            running.join();
        },
        testing::KilledBySignal(SIGKILL), "");
    qunsetenv(recordedIn);
    QFile file(groupFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const int group = file.readAll().trimmed().toInt();
    ASSERT_GT(group, 1);
    EXPECT_TRUE(commandRunnerGroupIsGone(group)) << commandRunnerGroupMembers(group).size() << " left";
}

TEST_F(CommandRunnerTest, FirstExecutableTakesTheFirstExecutableFileInOrder)
{
    const QString first = script("first", "true\n");
    const QString second = script("second", "true\n");
    const QString plain = home.write("bin/plain", "text\n");
    EXPECT_FALSE(CommandRunner::firstExecutable({}));
    EXPECT_FALSE(CommandRunner::firstExecutable({home.path("bin/missing"), plain, home.path("bin")}));
    EXPECT_EQ(CommandRunner::firstExecutable({home.path("bin/missing"), home.path("bin"), plain, first, second}), first);
}

} // namespace
