/*
 * Runs the developer tool checks for Git, Docker, Homebrew, listening ports and Android emulators,
 * and compares the state each one ends in with the expected one. Shell scripts written into a
 * temporary home stand in for docker, brew and adb, while the Git results come from the real
 * /usr/bin/git and the port test opens a real socket. Most tests build a check, hand it to the
 * fixture's one-shot helper, which forces a single run through a CommandProbe, and compare the
 * ProbeState that comes back. Marker files left by the scripts tell whether a tool was started and
 * with which arguments. Clock and defaults are fakes shared within a test, so table-driven cases
 * have to reset or overwrite what the case before them stored.
 */
#include "support/FakeClock.h"
#include "support/FakeUserDefaults.h"
#include "support/TempHome.h"

#include "dock/kit/CommandProbe.h"
#include "platform/CommandRunner.h"
#include "tools/DeveloperProbes.h"
#include "tools/ToolSettings.h"

#include <PellandrineCore/tools/BootedSimulator.h>
#include <PellandrineCore/tools/GitStatus.h>
#include <PellandrineCore/tools/ListeningPort.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSemaphore>
#include <QtCore/QThreadPool>
#include <QtNetwork/QTcpServer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;
using pellandrine::GitStatus;
using pellandrine::ListeningPort;

namespace {

// The body reaches the shell as given, so a doubled backslash in a C++ literal arrives as a single
// one: "\\n" becomes \n, which the script's own printf turns into a newline. The returned path is
// what the tests pass as a tool candidate.
QString developerProbesScript(const TempHome& home, const QString& name, const QByteArray& body)
{
    const QString path = home.write("bin/" + name, "#!/bin/sh\n" + body);
    // This replaces the whole permission set. Read is needed beside execute, because /bin/sh has
    // to open the script to interpret it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Runs git in `folder` for the fixtures; the test's own environment, not the runner's.
void developerProbesGit(const QString& folder, const QStringList& arguments)
{
    QProcess git;
    git.setWorkingDirectory(folder);
    git.start(QStringLiteral("/usr/bin/git"), arguments);
    // A failed ASSERT leaves just this helper, not the test that called it: the failure is
    // recorded and the test goes on with an unfinished fixture.
    ASSERT_TRUE(git.waitForFinished(20000));
    ASSERT_EQ(git.exitCode(), 0) << git.readAllStandardError().toStdString();
}

class DeveloperProbesTest : public testing::Test {
protected:
    // A probe over `check` with a 5-second interval; waits for each run it starts.
    std::unique_ptr<CommandProbe> probe(CommandProbe::Check check)
    {
        return std::make_unique<CommandProbe>(5s, std::move(check), CommandProbe::ViewValue{}, clock, pool);
    }
    // The state after one forced run of `check`.
    ProbeState runOnce(CommandProbe::Check check)
    {
        // A new probe for each call, so no interval or earlier state carries over from one table
        // case to the next.
        auto p = probe(std::move(check));
        // Attached before the run starts, so its end cannot be missed. The wait below turns the
        // event loop; if it times out, the failure is recorded and whatever state the probe has by
        // then is returned.
        QSignalSpy finished(p.get(), &CommandProbe::runFinished);
        p->refresh(true);
        EXPECT_TRUE(finished.wait(30000));
        return p->state();
    }
    QString script(const QString& name, const QByteArray& body) { return developerProbesScript(home, name, body); }
    // A marker stays until it is removed, so a test that asks more than once has to delete it
    // between runs.
    [[nodiscard]] bool ran(const QString& marker) const { return QFile::exists(home.path(marker)); }

    TempHome home;
    FakeClock clock;
    FakeUserDefaults defaults;
    // Declared last and so destroyed first: the pool's destructor waits for work still running,
    // while the home, clock and defaults above it still exist.
    QThreadPool pool;
};

TEST_F(DeveloperProbesTest, RefreshRunsNoMoreOftenThanTheIntervalAndNeverTwiceAtOnce)
{
    std::atomic<int> runs = 0;
    QSemaphore gate;
    // The check returns the work to run, and that work blocks on the gate. This holds a run open
    // for as long as the test needs; refresh() returns before the gate is released, so the work
    // must be on another thread.
    auto p = probe([&]() -> CommandProbe::Work {
        return [&] {
            gate.acquire();
            ++runs;
            return CommandProbe::Outcome{ProbeState::ready(QStringList{"same"}), {}};
        };
    });
    QSignalSpy finished(p.get(), &CommandProbe::runFinished);
    QSignalSpy changed(p.get(), &CommandProbe::stateChanged);
    EXPECT_EQ(p->state(), ProbeState::loading());

    p->refresh();
    EXPECT_TRUE(p->isRunning());
    // Read while the work is still blocked, so the time of a run is that of its start, not of its
    // end.
    EXPECT_EQ(p->lastRun(), clock.now());
    p->refresh(true); // ignored while running
    gate.release(1);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(p->isRunning());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(p->state().readyValue<QStringList>(), QStringList{"same"});
    EXPECT_EQ(changed.size(), 1);
    // Every later run passes at once.
    gate.release(100);

    // One second after the last run, well inside the 5-second interval: a plain refresh does
    // nothing and a forced one runs.
    clock.advance(1);
    p->refresh(); // too soon
    EXPECT_FALSE(p->isRunning());
    p->refresh(true); // forced
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(runs, 2);
    // The same outcome again tells no one.
    EXPECT_EQ(changed.size(), 1);

    // The next aligned tick, handled a moment sooner after the run than the one before it.
    clock.current = clock.current.addMSecs(4990);
    // The forced run was at +1 s and the clock now stands at +5.99 s. That is 4.99 s apart, 10 ms
    // short of the interval, and must still count as due; otherwise a slightly early tick would be
    // skipped and the next run come a whole interval late.
    p->refresh();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(runs, 3);

    // The clock set back an hour: the last run seems to lie ahead, which must not stop the probe.
    clock.advance(-3600);
    // The time since the last run is now about -3600 s. Comparing it simply with the interval
    // would keep the probe idle for over an hour.
    p->refresh();
    EXPECT_TRUE(p->isRunning());
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(runs, 4);
}

// The other tests compare whole states, so equality has to look inside the value a ready state
// carries. Equal and differing contents are both tried, as a comparison that ignored the payload
// would let wrong results pass.
TEST_F(DeveloperProbesTest, StatesAreEqualByTheirTextsOrValues)
{
    EXPECT_EQ(ProbeState::message("a", "b"), ProbeState::message("a", "b"));
    EXPECT_NE(ProbeState::message("a", "b"), ProbeState::message("a", "c"));
    EXPECT_EQ(ProbeState::ready(GitStatus{"main", 0, 0, false, {}}), ProbeState::ready(GitStatus{"main", 0, 0, false, {}}));
    EXPECT_NE(ProbeState::ready(GitStatus{"main", 0, 0, false, {}}), ProbeState::ready(GitStatus{"dev", 0, 0, false, {}}));
    EXPECT_EQ(ProbeState::ready(QList<ListeningPort>{{80, "a"}}), ProbeState::ready(QList<ListeningPort>{{80, "a"}}));
    EXPECT_NE(ProbeState::ready(QList<ListeningPort>{{80, "a"}}), ProbeState::ready(QList<ListeningPort>{{80, "b"}}));
    // The kind of state counts too: a message with two empty texts is not the loading state.
    EXPECT_NE(ProbeState::loading(), ProbeState::message("", ""));
}

TEST_F(DeveloperProbesTest, GitShowsTheChosenRepositoryOrSaysWhatIsMissing)
{
    const QString marker = "git-ran";
    // Would leave the marker if started, which shows that an unset folder is answered without
    // running any tool.
    const QString fakeGit = script("git", "touch '" + home.path(marker).toUtf8() + "'\nexit 0\n");

    // No folder chosen: no tool is started. The folder is written to the domain, as the settings
    // pane of another window would, and the figure follows it.
    const ToolSettings settings(defaults);
    EXPECT_EQ(runOnce(DeveloperProbes::git(settings, {fakeGit})),
              ProbeState::message("Choose a folder", "Click to pick a repository"));
    EXPECT_FALSE(ran(marker));

    home.write("Projects/site/index.html", "<p>");
    home.write("Projects/file.txt", "not a folder");
    const QString repo = home.path("Projects/repo");
    home.write("Projects/repo/a.txt", "a");
    // Naming the branch makes the result independent of the user's init.defaultBranch. Nothing is
    // added or committed, so the expected status is a branch without commits, with a.txt listed
    // although it is untracked.
    developerProbesGit(repo, {"init", "-q", "-b", "main"});

    // Candidates are tried in order and a missing one is skipped, as the last case shows with
    // bin/none before /usr/bin/git. The message names the last part of the folder's path, so
    // "Projects/site/" has to give "site" and not an empty text.
    const struct {
        const char* name;
        QString folder;
        QStringList candidates;
        ProbeState expected;
    } cases[] = {
        {"not a repository", home.path("Projects/site"), {"/usr/bin/git"}, ProbeState::message("Not a Git folder", "site")},
        {"trailing slash", home.path("Projects/site/"), {"/usr/bin/git"}, ProbeState::message("Not a Git folder", "site")},
        {"a file", home.path("Projects/file.txt"), {"/usr/bin/git"}, ProbeState::message("Not a Git folder", "file.txt")},
        {"no git", repo, {home.path("bin/none")}, ProbeState::message("Git not found", "Install git")},
        {"repository", repo, {home.path("bin/none"), "/usr/bin/git"},
         ProbeState::ready(GitStatus{"main", 0, 0, false, {"a.txt"}})},
    };
    for (const auto& c : cases) {
        defaults.setString("gitStatusFolder", c.folder);
        EXPECT_EQ(runOnce(DeveloperProbes::git(settings, c.candidates)), c.expected) << c.name;
    }
}

TEST_F(DeveloperProbesTest, GitRunsNoCommandOfTheRepositoryAndIgnoresInheritedRepositories)
{
    const QString marker = "fsmonitor-ran";
    // Git starts the program named in core.fsmonitor when it looks for changed files, so a status
    // query that honoured the repository's setting would leave the marker.
    const QString hook = script("hook", "touch '" + home.path(marker).toUtf8() + "'\nexit 1\n");
    const QString repo = home.path("repo");
    home.write("repo/tracked.txt", "t");
    developerProbesGit(repo, {"init", "-q", "-b", "trunk"});
    developerProbesGit(repo, {"add", "tracked.txt"});
    // Set after the add, since the fixture's own git could otherwise run the hook and leave the
    // marker before the probe starts.
    developerProbesGit(repo, {"config", "core.fsmonitor", hook});
    // Another repository, which inherited variables would point git at.
    const QString other = home.path("other");
    home.write("other/elsewhere.txt", "e");
    developerProbesGit(other, {"init", "-q", "-b", "other"});

    // Set once both repositories exist, because the fixture's git inherits this environment and
    // would be redirected by it as well.
    qputenv("GIT_DIR", (other + "/.git").toUtf8());
    qputenv("GIT_WORK_TREE", other.toUtf8());
    defaults.setString("gitStatusFolder", repo);
    const ToolSettings settings(defaults);
    const ProbeState state = runOnce(DeveloperProbes::git(settings, {"/usr/bin/git"}));
    // Cleared before the checks, so that later tests in this process do not inherit the variables.
    qunsetenv("GIT_DIR");
    qunsetenv("GIT_WORK_TREE");

    // Had the inherited variables been followed, the branch would be "other" and the file
    // elsewhere.txt. The staged but uncommitted tracked.txt counts as a change.
    EXPECT_EQ(state, ProbeState::ready(GitStatus{"trunk", 0, 0, false, {"tracked.txt"}}));
    EXPECT_FALSE(ran(marker));
}

TEST_F(DeveloperProbesTest, DockerListsRunningNamesSortedAndLeavesOutLinesThatAreNoNames)
{
    // The first script exits with 3 unless it is called with exactly "ps --format {{.Names}}", so
    // a changed command line fails the case. Its output web, api and a blank line becomes api,
    // web. Lines holding an escape or bell character are dropped whole, not stripped. No
    // containers gives a ready empty list, while a failing exit and a missing tool each have a
    // message of their own.
    const struct {
        const char* name;
        QStringList candidates;
        ProbeState expected;
    } cases[] = {
        {"running", {home.path("bin/none"), script("docker", "[ \"$*\" = 'ps --format {{.Names}}' ] || exit 3\n"
                                                             "printf 'web\\napi\\n\\n'\n")},
         ProbeState::ready(QStringList{"api", "web"})},
        {"control characters", {script("docker-odd", "printf 'ok\\n\\033[2Jclear\\nbell\\a\\nzz\\n'\n")},
         ProbeState::ready(QStringList{"ok", "zz"})},
        {"nothing runs", {script("docker-empty", "exit 0\n")}, ProbeState::ready(QStringList{})},
        {"daemon down", {script("docker-down", "echo 'Cannot connect'\nexit 1\n")},
         ProbeState::message("Not running", "Start Docker first")},
        {"not installed", {home.path("bin/none")}, ProbeState::message("Not found", "Install Docker first")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runOnce(DeveloperProbes::docker(c.candidates)), c.expected) << c.name;
}

TEST_F(DeveloperProbesTest, HomebrewUsesItsSixHourCacheAndStoresOnlySuccessfulChecks)
{
    const QString marker = "brew-ran";
    // Writes with ">" and not ">>", so the marker holds just the latest call: the value of
    // HOMEBREW_NO_AUTO_UPDATE, then the arguments.
    const QString brew = script("brew", "echo \"$HOMEBREW_NO_AUTO_UPDATE $*\" > '" + home.path(marker).toUtf8()
                                            + "'\nprintf 'zsh\\ngit\\n'\n");
    const QStringList stored{"node"};
    // The stored list serves only while it is younger than six hours: at exactly 6 * 3600 seconds
    // brew runs again. A stamp in the future does not count as fresh, and a stamp without a list,
    // or a list without a stamp, is not enough.
    const struct {
        const char* name;
        std::optional<qint64> stampAge; // seconds before now; negative: in the future
        bool hasList;
        bool runs;
    } cases[] = {
        {"three hours old", 3 * 3600, true, false},
        {"six hours old", 6 * 3600, true, true},
        {"stamp in the future", -3600, true, true},
        {"no list", 3600, false, true},
        {"no stamp", std::nullopt, true, true},
    };
    for (const auto& c : cases) {
        // The cases share one home and one set of defaults, so the marker and both stored values
        // of the previous case must go first.
        QFile::remove(home.path(marker));
        defaults.remove("homebrewCheckedAt");
        defaults.remove("homebrewOutdated");
        // The age is subtracted, so -3600 puts the stamp an hour ahead of the clock.
        if (c.stampAge)
            defaults.setDate("homebrewCheckedAt", clock.now().addSecs(-*c.stampAge));
        if (c.hasList)
            defaults.setStringList("homebrewOutdated", stored);
        const ProbeState state = runOnce(DeveloperProbes::homebrew(defaults, clock, {brew}));
        EXPECT_EQ(ran(marker), c.runs) << c.name;
        if (!c.runs) {
            EXPECT_EQ(state, ProbeState::ready(stored)) << c.name;
            continue;
        }
        // Brew's order, not sorted; stored with the time of the check.
        EXPECT_EQ(state, ProbeState::ready(QStringList{"zsh", "git"})) << c.name;
        EXPECT_EQ(defaults.stringList("homebrewOutdated"), (QStringList{"zsh", "git"})) << c.name;
        EXPECT_EQ(defaults.date("homebrewCheckedAt"), clock.now()) << c.name;
    }
    // Relies on the last case being one that runs brew; after a case served from the cache there
    // would be no marker to open.
    QFile file(home.path(marker));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "1 outdated --quiet\n");
}

TEST_F(DeveloperProbesTest, AFailedBrewRunChangesNothingStored)
{
    // Seven hours is past the six-hour limit, so both calls below really try brew instead of
    // answering from the stored list. The failing script prints a line first, which must not be
    // stored as a result.
    const QDateTime old = clock.now().addSecs(-7 * 3600);
    defaults.setDate("homebrewCheckedAt", old);
    defaults.setStringList("homebrewOutdated", {"node"});
    EXPECT_EQ(runOnce(DeveloperProbes::homebrew(defaults, clock, {script("brew-fails", "echo partial\nexit 1\n")})),
              ProbeState::message("Check failed", "Tries again in a minute"));
    EXPECT_EQ(runOnce(DeveloperProbes::homebrew(defaults, clock, {home.path("bin/none")})),
              ProbeState::message("Not found", "Install it from brew.sh"));
    EXPECT_EQ(defaults.date("homebrewCheckedAt"), old);
    EXPECT_EQ(defaults.stringList("homebrewOutdated"), QStringList{"node"});
}

TEST_F(DeveloperProbesTest, PortsListOurOwnListener)
{
    QTcpServer server;
    quint16 port = 0;
    // The start depends on the process id, so test processes running side by side seldom compete
    // for a port. For example, id 12345 gives 21000 + 3345 = 24345, then 24442 if that one is
    // taken. The bound of 48000 keeps the sum far from the limit of quint16.
    for (quint16 candidate = 21000 + quint16(::getpid() % 9000); !port && candidate < 48000; candidate += 97)
        if (server.listen(QHostAddress::LocalHost, candidate))
            port = candidate;
    ASSERT_NE(port, 0);
    const ProbeState ports = runOnce(DeveloperProbes::ports("/proc"));
    const auto list = ports.readyValue<QList<ListeningPort>>();
    ASSERT_TRUE(list);
    // Looks for one entry instead of comparing the list, since other programs on the machine may
    // be listening too.
    EXPECT_TRUE(std::any_of(list->cbegin(), list->cend(), [&](const ListeningPort& p) { return p.port == port; }));
    const QVariantList view = DeveloperProbes::portsView(ports.value).toList();
    EXPECT_EQ(view.size(), list->size());
}

// A stand-in adb answers as the SDK's does: the list of devices, then each emulator's AVD name on
// its console.
TEST_F(DeveloperProbesTest, SimulatorsAreTheRunningAndroidEmulatorsWithTheirNames)
{
    // Four devices of which two count: R58M1234 is a phone, not an emulator, and emulator-5558 is
    // offline.
    const QByteArray listed = "printf 'List of devices attached\\nemulator-5554\\tdevice\\nR58M1234\\tdevice\\n"
                              "emulator-5556\\tdevice\\nemulator-5558\\toffline\\n'\n";
    // Appends, so the log keeps every call in order for the check at the end.
    const QByteArray calls = "echo \"$*\" >> '" + home.path("adb-calls").toUtf8() + "'\n";
    // The first console answers with CR LF line ends and a closing OK, of which only the bare name
    // may remain. The second fails, so its serial serves as the name. Any other call exits with 3.
    const QString named = script("adb", calls + "case \"$*\" in\n"
                                                "devices) " + listed + ";;\n"
                                                "'-s emulator-5554 emu avd name') printf 'Pixel_8_API_34\\r\\nOK\\r\\n' ;;\n"
                                                "'-s emulator-5556 emu avd name') echo 'KO: no console'; exit 1 ;;\n"
                                                "*) exit 3 ;;\nesac\n");
    // Lists devices at once but sleeps for 60 s on a name query, longer than the 30 s a run is
    // given here, so the probe has to give up on the console by itself.
    const QString hung = script("adb-hung", "case \"$*\" in\ndevices) " + listed + ";;\n*) sleep 60 ;;\nesac\n");
    using pellandrine::BootedSimulator;
    const QList<BootedSimulator> both{{"Pixel_8_API_34", "emulator-5554"}, {"emulator-5556", "emulator-5556"}};
    const struct {
        const char* name;
        QStringList candidates;
        ProbeState expected;
    } cases[] = {
        {"two running, one named", {home.path("bin/none"), named}, ProbeState::ready(both)},
        {"a console that does not answer",
         {hung},
         ProbeState::ready(QList<BootedSimulator>{{"emulator-5554", "emulator-5554"}, {"emulator-5556", "emulator-5556"}})},
        {"none running", {script("adb-none", "printf 'List of devices attached\\n\\n'\n")},
         ProbeState::ready(QList<BootedSimulator>{})},
        {"adb fails", {script("adb-fails", "echo 'error: cannot connect to daemon'\nexit 1\n")},
         ProbeState::message("adb failed", "Tries again soon")},
        {"no SDK", {home.path("bin/none")}, ProbeState::message("No Android SDK", "Install its platform tools")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runOnce(DeveloperProbes::simulators(c.candidates)), c.expected) << c.name;

    // Only the script of the first case writes this log. It shows one listing, then one name query
    // for each running emulator, and none for the phone or the offline one.
    QFile log(home.path("adb-calls"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), "devices\n-s emulator-5554 emu avd name\n-s emulator-5556 emu avd name\n");
    const QVariantList view = DeveloperProbes::simulatorsView(QVariant::fromValue(both)).toList();
    ASSERT_EQ(view.size(), 2);
    EXPECT_EQ(view.front().toMap().value("name"), "Pixel_8_API_34");
    EXPECT_EQ(view.front().toMap().value("runtime"), "emulator-5554");
}

// Consoles that all hang: the check ends within the tile's refresh whatever their number, the
// emulators named by their serials, and no stuck adb (nor what it started) is left running.
TEST_F(DeveloperProbesTest, HungConsolesEndWithinTheRefreshAndLeaveNoChild)
{
    QByteArray listed = "printf 'List of devices attached\\n";
    QList<pellandrine::BootedSimulator> serials;
    // Console ports go up in twos, giving five serials from 5554 to 5562. Waiting for them one
    // after another would multiply the delay by five, which the 10-second limit below is there to
    // catch.
    for (int port = 5554; port < 5564; port += 2) {
        listed += "emulator-" + QByteArray::number(port) + "\\tdevice\\n";
        serials.append({QStringLiteral("emulator-%1").arg(port), QStringLiteral("emulator-%1").arg(port)});
    }
    listed += "'\n";
    const QString pids = home.path("hung-pids");
    // Records the shell's own id ($$) and that of the sleep it started ($!), then waits. Killing
    // the shell alone would leave the sleep running, so both ids are checked.
    const QString hung = script("adb", "case \"$*\" in\ndevices) " + listed + ";;\n*) sleep 60 &\necho $$ $! >> '"
                                           + pids.toUtf8() + "'\nwait ;;\nesac\n");
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(runOnce(DeveloperProbes::simulators({hung})), ProbeState::ready(serials));
    EXPECT_LT(took.elapsed(), 10'000);
    QFile file(pids);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each script writes a line with two ids; simplified() turns the line breaks into single
    // spaces, so the split gives one flat list.
    const QList<QByteArray> started = file.readAll().simplified().split(' ');
    ASSERT_FALSE(started.isEmpty());
    for (const QByteArray& pid : started) {
        // Gone, or at most a zombie waiting for its new parent to collect it.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // The process state follows the name in parentheses, as in "4711 (sleep) Z 1". A
                // file that cannot be opened means the process is gone.
                QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
                return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
            },
            5000))
            << pid.toStdString();
    }
}

TEST_F(DeveloperProbesTest, AdbIsLookedForInTheSdkTheEnvironmentNamesFirst)
{
    // Starts out empty, so the machine's own Android variables have no influence.
    QProcessEnvironment environment;
    environment.insert("ANDROID_HOME", "/sdk/one/");
    environment.insert("ANDROID_SDK_ROOT", "relative/sdk");
    // The trailing slash of ANDROID_HOME must not be doubled in the path. The relative
    // ANDROID_SDK_ROOT is left out, as it would depend on the working directory, so the folder in
    // the home comes second.
    const QStringList adb = DeveloperProbes::standardTools("/home/u", environment).adb;
    ASSERT_GE(adb.size(), 2);
    EXPECT_EQ(adb[0], "/sdk/one/platform-tools/adb");
    EXPECT_EQ(adb[1], "/home/u/Android/Sdk/platform-tools/adb");
    EXPECT_TRUE(adb.contains("/usr/bin/adb"));
    EXPECT_FALSE(std::any_of(adb.cbegin(), adb.cend(), [](const QString& path) { return !path.startsWith('/'); }));
}

// Platform tools unpacked into a folder of the user's PATH are found there, after every fixed
// place: a copy in an SDK folder still wins.
TEST_F(DeveloperProbesTest, AdbOnTheUsersPathIsFoundAfterTheFixedPlaces)
{
    script("adb", "exit 0\n");
    QProcessEnvironment environment;
    // Four entries: the relative "bin", the folder with the script and a trailing slash, an empty
    // one, and /usr/bin, which is already among the fixed places. Only the second may add a
    // candidate.
    environment.insert("PATH", "bin:" + home.path("bin") + "/::/usr/bin");
    const QStringList adb = DeveloperProbes::standardTools("/home/u", environment).adb;
    EXPECT_EQ(adb.mid(adb.size() - 1), QStringList{home.path("bin") + "/adb"})
        << "the relative entry, the empty one and the fixed /usr/bin are not asked again";
    // The same first and last position means /usr/bin/adb is not listed twice.
    EXPECT_EQ(adb.indexOf("/usr/bin/adb"), adb.lastIndexOf("/usr/bin/adb"));
    // The fixed places come earlier in the list, so this result needs a machine that has no adb in
    // any of them.
    EXPECT_EQ(CommandRunner::firstExecutable(adb), home.path("bin") + "/adb");
}

} // namespace
