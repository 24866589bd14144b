/*
 * Runs real shell scripts in a temporary home to check how ShortcutsFolder lists and runs them,
 * and how the hub passes that on. The fixture writes the scripts into a private folder, and a
 * script proves it ran by leaving a trace file in a second folder. The first tests call list and
 * run directly and cover sorting, permissions, odd names, links and time-outs. The later ones go
 * through ExtraModels, where a run ends later, so they wait for its signal, toast or answer in the
 * event loop.
 */
#include "ExtrasFixture.h"

#include "extras/ShortcutsFolder.h"

#include <PellandrineCore/store/PathBytes.h>
#include <PellandrineCore/store/PathName.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using extras_tests::ExtrasFixture;
using quorvelle::ExtraModels;
using quorvelle::ProbeState;
using quorvelle::ShortcutsFolder;

namespace {

using namespace std::chrono_literals;

// A shortcuts folder in a temporary home, with scripts written into it.
struct ShortcutsFixture : ExtrasFixture {
    QString folder = paths.applicationSupportFile(QStringLiteral("Shortcuts"));
    // Where the scripts leave their traces.
    QString traces = home.path(QStringLiteral("traces"));

    // Sets the folder's mode outright, because mkpath leaves it to the umask. Under a umask of 002
    // the folder would be group-writable, and listing and running would both be refused.
    ShortcutsFixture()
    {
        QDir().mkpath(folder);
        QDir().mkpath(traces);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }

    // Writes an executable shell script and returns its path. The name goes into the path as
    // given, so it may hold quotes or line breaks.
    QString script(const QString& name, const QByteArray& body, QFile::Permissions mode = QFile::ReadOwner
                                                                                        | QFile::WriteOwner
                                                                                        | QFile::ExeOwner)
    {
        const QString path = folder + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write("#!/bin/sh\n" + body + "\n");
        // Closed before anyone runs it: Linux refuses to execute a file that is still open for
        // writing.
        file.close();
        // Sets the exact bits after creation, since the umask would strip a group or other write
        // bit that some tests need.
        file.setPermissions(mode);
        return path;
    }
    // A script that leaves a trace named after it, with the count of its arguments.
    void tracing(const QString& name, const QByteArray& more = {}, QFile::Permissions mode = QFile::ReadOwner
                                                                                            | QFile::WriteOwner
                                                                                            | QFile::ExeOwner)
    {
        // The trace is written before the extra body, so a script that then fails or kills itself
        // still counts as run. A run without arguments writes 0.
        script(name, "echo $# > '" + QFile::encodeName(traces) + "/ran'\n" + more, mode);
    }
    [[nodiscard]] bool ran() const { return QFileInfo::exists(traces + QStringLiteral("/ran")); }
    void clearTrace() const { QFile::remove(traces + QStringLiteral("/ran")); }
    // Ended: no such process, or one that only waits to be reaped.
    [[nodiscard]] static bool isGone(pid_t pid)
    {
        // Signal 0 delivers nothing and only asks whether the process can be signalled.
        if (::kill(pid, 0) != 0)
            return true;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = stat.readAll();
        // The second field is the program's name in parentheses and may itself hold a parenthesis,
        // so the last one is searched for. In "42 (sleep) Z 1" the state is two characters after
        // it: Z, a zombie.
        const qsizetype close = line.lastIndexOf(')');
        return close >= 0 && line.mid(close + 2, 1) == "Z";
    }
    [[nodiscard]] QStringList listed() const
    {
        // A listing that is not ready fails the expectation and yields a placeholder entry, so a
        // comparison with an empty list cannot pass by accident.
        const ProbeState state = ShortcutsFolder::list(folder);
        EXPECT_EQ(state.kind, ProbeState::Kind::ready) << state.title.toStdString();
        return state.readyValue<QStringList>().value_or(QStringList{QStringLiteral("<not ready>")});
    }
};

} // namespace

TEST(Shortcuts, ListedAsAFileManagerSortsThem)
{
    ShortcutsFixture f;
    for (const char* name : {"Focus", "backup 10", "Backup 2", "Alpha"})
        f.script(QString::fromUtf8(name), "exit 0");
    // Case is ignored and digits compare as numbers: 2 comes before 10, and "backup" sorts beside
    // "Backup". Plain character order would put "backup 10" last, after "Focus".
    EXPECT_EQ(f.listed(), (QStringList{"Alpha", "Backup 2", "backup 10", "Focus"}));
}

TEST(Shortcuts, OnlyTheUsersOwnProgramsAreListed)
{
    ShortcutsFixture f;
    const auto rw = QFile::ReadOwner | QFile::WriteOwner;
    f.script(QStringLiteral("plain"), "exit 0");
    f.script(QStringLiteral("name with \"quotes\" and 'spaces'"), "exit 0");
    f.script(QStringLiteral("two\nlines"), "exit 0");
    f.script(QStringLiteral(".hidden"), "exit 0");
    f.script(QStringLiteral("not executable"), "exit 0", rw);
    // Executable by its owner like a good one, so the group's write bit is the sole reason to
    // leave it out; the next script does the same for others.
    f.script(QStringLiteral("group writable"), "exit 0", rw | QFile::ExeOwner | QFile::WriteGroup | QFile::ExeGroup);
    f.script(QStringLiteral("others writable"), "exit 0", rw | QFile::ExeOwner | QFile::WriteOther);
    QDir(f.folder).mkdir(QStringLiteral("a folder"));
    // A link to a program outside the folder is not one of the user's shortcuts.
    QFile::link(QStringLiteral("/bin/true"), f.folder + QStringLiteral("/link out"));
    // The pipe has the owner's execute bit, so its type must exclude it, not its mode. A plain
    // open for reading would also block, as nothing writes to it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(f.folder + QStringLiteral("/pipe")).constData(), 0700), 0);
    // Quotes and a line break in a name are no reason to drop a script.
    EXPECT_EQ(f.listed(), (QStringList{"name with \"quotes\" and 'spaces'", "plain", "two\nlines"}));
}

TEST(Shortcuts, AFolderThatCannotBeReadIsUnavailable)
{
    ShortcutsFixture f;
    const QString file = f.home.write(QStringLiteral("a file"), "x");
    const QString fifo = f.home.path(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Missing, a regular file and a pipe all give the same message. The pipe also checks that
    // listing does not hang while opening something that has no writer.
    for (const QString& folder : {f.home.path(QStringLiteral("missing")), file, fifo}) {
        const ProbeState state = ShortcutsFolder::list(folder);
        EXPECT_EQ(state, ProbeState::message("Unavailable", "The shortcuts folder cannot be read"))
            << folder.toStdString();
    }
}

// Listing and running follow one rule: every listed shortcut runs, and a refused run says why.
TEST(Shortcuts, WhatIsListedRunsAndWhatIsRefusedSaysWhy)
{
    ShortcutsFixture f;
    const auto rwx = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Each row has at most one fault, either in the folder's mode or in the file's, so the reason
    // given can be matched exactly.
    const struct {
        const char* name;
        mode_t folderMode;
        QFile::Permissions fileMode;
        const char* why; // empty: listed and runs
    } cases[] = {
        {"private", 0700, rwx, ""},
        {"read by all", 0755, rwx | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther, ""},
        {"in a group-writable folder", 0775, rwx,
         "Others can change the shortcuts folder: make it yours alone (chmod 700)"},
        {"in a folder all may write", 0777, rwx, "Others can change the shortcuts folder: make it yours alone (chmod 700)"},
        {"group writable", 0700, rwx | QFile::WriteGroup, "Others can change it"},
        {"not executable", 0700, QFile::ReadOwner | QFile::WriteOwner, "It is not executable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty folder, so no script of an earlier row is in the listing.
        QDir(f.folder).removeRecursively();
        QDir().mkpath(f.folder);
        const QString name = QString::fromUtf8(c.name);
        f.tracing(name, "exit 0", c.fileMode);
        // Applied after the script is written, and by chmod so that the umask cannot weaken a mode
        // such as 0777.
        ASSERT_EQ(::chmod(QFile::encodeName(f.folder).constData(), c.folderMode), 0);
        const ProbeState listing = ShortcutsFolder::list(f.folder);
        const auto outcome = ShortcutsFolder::run(f.folder, name, 30s);
        const bool listed = listing.readyValue<QStringList>().value_or(QStringList{}).contains(name);
        // The rule itself: a name is listed exactly when running it succeeds. Every script here
        // exits with 0, so a failure can come only from a refusal.
        EXPECT_EQ(listed, outcome.succeeded);
        EXPECT_EQ(outcome.succeeded, QByteArray(c.why).isEmpty());
        EXPECT_EQ(outcome.why.toStdString(), c.why);
        // 022 is the write bit of group and others: 0775 & 022 gives 020, while 0755 & 022 gives
        // 0. A fault of the folder makes the whole listing unavailable with the run's own reason;
        // a fault of one file only leaves that file out.
        if (c.folderMode & 022) {
            EXPECT_EQ(listing, ProbeState::message("Unavailable", QString::fromUtf8(c.why)));
        }
        ::chmod(QFile::encodeName(f.folder).constData(), 0700);
    }
}

TEST(Shortcuts, ARunIsTheFileItselfWithNoArguments)
{
    ShortcutsFixture f;
    const auto rwx = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Success and having run are separate columns: a script that exits with 1 or is killed has run
    // but not succeeded, while a refused one did neither. The chatty script writes 10 MiB, which
    // would block it forever if its output went to a pipe nobody empties.
    const struct {
        const char* name;
        QByteArray body;
        QFile::Permissions mode;
        bool succeeds;
        bool runs;
    } cases[] = {
        {"done", "exit 0", rwx, true, true},
        {"failed", "exit 1", rwx, false, true},
        {"name with \"quotes\", 'spaces'\nand a line", "exit 0", rwx, true, true},
        {"killed by a signal", "kill -9 $$", rwx, false, true},
        {"chatty", "head -c 10485760 /dev/zero; exit 0", rwx, true, true},
        {"group writable", "exit 0", rwx | QFile::WriteGroup, false, false},
        {"not executable", "exit 0", QFile::ReadOwner | QFile::WriteOwner, false, false},
    };
    for (const auto& c : cases) {
        // All rows share one trace file, so a leftover would make a refused script look as if it
        // had run.
        f.clearTrace();
        const QString name = QString::fromUtf8(c.name);
        f.tracing(name, c.body, c.mode);
        EXPECT_EQ(ShortcutsFolder::run(f.folder, name, 30s).succeeded, c.succeeds) << c.name;
        EXPECT_EQ(f.ran(), c.runs) << c.name;
        if (c.runs) {
            QFile trace(f.traces + QStringLiteral("/ran"));
            ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
            // The trace holds the script's argument count, so 0 shows that nothing was passed
            // along.
            EXPECT_EQ(trace.readAll().trimmed(), "0") << c.name;
        }
    }
}

// A name from another machine's disk need not be UTF-8: it is listed and run by its bytes, and
// never confused with the look-alike whose name holds U+FFFD where the byte was.
TEST(Shortcuts, ANameThatIsNotUtf8RunsItselfNotItsLookAlike)
{
    ShortcutsFixture f;
    const QByteArray folder = QFile::encodeName(f.folder);
    const QByteArray traces = QFile::encodeName(f.traces);
    // Creates the script through a raw descriptor, because the name is given as bytes that need
    // not be valid UTF-8. The descriptor is closed when the lambda returns, so the script is
    // complete and can be executed afterwards.
    const auto write = [&](const QByteArray& name, const QByteArray& trace) {
        const QByteArray path = folder + '/' + name;
        QFile file;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0700);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(file.open(fd, QIODevice::WriteOnly, QFile::AutoCloseHandle));
        file.write("#!/bin/sh\necho > '" + traces + "/" + trace + "'\n");
    };
    // The byte E4 followed by "s" is not valid UTF-8. The look-alike below holds EF BF BD, the
    // UTF-8 form of U+FFFD, which decoders commonly put in place of such a byte.
    write("Pr\xE4sentation", "latin1");
    write("Pr\xEF\xBF\xBDsentation", "lookalike");

    const QStringList names = f.listed();
    ASSERT_EQ(names.size(), 2);
    // Compares the encoded bytes, because the test does not rely on which of the two is listed
    // first.
    const auto exact = std::find_if(names.begin(), names.end(), [](const QString& name) {
        return pellandrine::PathBytes::encode(name) == QByteArray("Pr\xE4sentation");
    });
    ASSERT_NE(exact, names.end());
    EXPECT_NE(pellandrine::shownName(names[0]), pellandrine::shownName(names[1])) << "told apart on screen";

    EXPECT_TRUE(ShortcutsFolder::run(f.folder, *exact, 30s).succeeded);
    // Each script leaves a trace of its own name, so the pair of checks shows which file was
    // really executed.
    EXPECT_TRUE(QFileInfo::exists(f.traces + QStringLiteral("/latin1")));
    EXPECT_FALSE(QFileInfo::exists(f.traces + QStringLiteral("/lookalike")));
}

TEST(Shortcuts, NamesThatLeaveTheFolderRunNothing)
{
    ShortcutsFixture f;
    // A program outside the folder that would leave the trace if anything ran it.
    const QString outside = f.home.path(QStringLiteral("outside"));
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho 0 > '" + QFile::encodeName(f.traces) + "/ran'\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The link's own name is harmless and its target is executable, so only the fact that it is a
    // link out of the folder can refuse it.
    QFile::link(outside, f.folder + QStringLiteral("/link out"));
    // Executable and tracing, so running it by its plain name or by the detour through
    // "../Shortcuts/" would show up.
    f.tracing(QStringLiteral(".hidden"));
    for (const QString& name : {QStringLiteral("../../../outside"), QStringLiteral("/bin/true"), QStringLiteral("."),
                                QStringLiteral(".."), QString(), QStringLiteral(".hidden"),
                                QStringLiteral("link out"), QStringLiteral("missing"),
                                QStringLiteral("../Shortcuts/.hidden")}) {
        // The trace alone is not enough here: /bin/true would leave none, so success is checked as
        // well.
        EXPECT_FALSE(ShortcutsFolder::run(f.folder, name, 30s).succeeded) << name.toStdString();
        EXPECT_FALSE(f.ran()) << name.toStdString();
    }
    // Nor does a folder that others may write to.
    f.tracing(QStringLiteral("fine"));
    ::chmod(QFile::encodeName(f.folder).constData(), 0777);
    EXPECT_FALSE(ShortcutsFolder::run(f.folder, QStringLiteral("fine"), 30s).succeeded);
    EXPECT_FALSE(f.ran());
    ::chmod(QFile::encodeName(f.folder).constData(), 0700);
    // The same script runs once the folder is private again, so the refusal above came from the
    // folder's mode.
    EXPECT_TRUE(ShortcutsFolder::run(f.folder, QStringLiteral("fine"), 30s).succeeded);
}

TEST(Shortcuts, TheTimeOutEndsTheRunAndWhatItLeftBehind)
{
    ShortcutsFixture f;
    // Both scripts append the number of the child they start, so the file ends up with one line
    // for each.
    const QByteArray pids = QFile::encodeName(f.traces) + "/pids";
    // Answers the request to end with status 0: a time-out is a failure whatever the script says.
    f.script(QStringLiteral("stubborn"), "sleep 600 &\necho $! >> '" + pids + "'\ntrap 'exit 0' TERM\nwhile :; do sleep 1; done");
    QElapsedTimer clock;
    clock.start();
    // The trap turns the request to end into exit status 0, so the reason must come from the
    // time-out and not from the status.
    EXPECT_EQ(ShortcutsFolder::run(f.folder, QStringLiteral("stubborn"), 1s).why, "It was ended after 1 second");
    // Far below the child's 600 seconds: the run returned without waiting for it.
    EXPECT_LT(clock.elapsed(), 20'000);
    // A run that ends at once but leaves a child behind: the child goes with it.
    f.script(QStringLiteral("daemon"), "sleep 600 &\necho $! >> '" + pids + "'\nexit 0");
    EXPECT_TRUE(ShortcutsFolder::run(f.folder, QStringLiteral("daemon"), 30s).succeeded);
    QFile file(QFile::decodeName(pids));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    for (const QByteArray& line : lines) {
        const pid_t pid = pid_t(line.toInt());
        ASSERT_GT(pid, 0);
        // Polled, since a killed process may take a moment to go. The wait is much shorter than
        // the child's sleep, so a child that is gone was ended and did not finish by itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ShortcutsFixture::isGone(pid); }, 20'000)) << pid;
    }
}

// Follows the hub from a missing folder to a finished run: the probe first reports the folder as
// unavailable, preparing creates it, and the next refresh finds the new script.
TEST(Shortcuts, TheHubListsPreparesAndRuns)
{
    ShortcutsFixture f;
    QDir(f.folder).removeRecursively();
    auto extras = f.hub();
    quorvelle::CommandProbe* probe = extras->shortcuts();
    // Asking for the probe gives no result yet; the refresh below brings the first one.
    EXPECT_EQ(probe->state().kind, ProbeState::Kind::loading);
    EXPECT_EQ(probe->interval(), 300s);
    QSignalSpy finished(probe, &quorvelle::CommandProbe::runFinished);
    probe->refresh(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 20'000));
    EXPECT_EQ(probe->state().title, "Unavailable");

    EXPECT_EQ(extras->prepareShortcutsFolder(), f.folder);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(f.folder).constData(), &info), 0);
    // The folder was removed above, so this is the mode the hub gives a new one: the owner's
    // alone, as listing and running demand.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    f.tracing(QStringLiteral("Hello world"));
    probe->refresh(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 2; }, 20'000));
    EXPECT_EQ(probe->state().readyValue<QStringList>(), QStringList{"Hello world"});

    QSignalSpy ran(extras.get(), &ExtraModels::shortcutFinished);
    extras->runShortcut(QStringLiteral("Hello world"));
    extras->runShortcut(QStringLiteral("../Hello world"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.count() == 2; }, 20'000));
    // Keyed by name because the two runs may end in either order. The signal carries the name
    // first and the success second.
    QMap<QString, bool> outcomes;
    for (const auto& arguments : ran)
        outcomes.insert(arguments.at(0).toString(), arguments.at(1).toBool());
    EXPECT_EQ(outcomes, (QMap<QString, bool>{{"Hello world", true}, {"../Hello world", false}}));
    EXPECT_TRUE(f.ran());
}

// What the user is told of a run: one toast per run, after it ended, naming the shortcut.
TEST(Shortcuts, ARunEndsInOneToastOfItsOutcome)
{
    ShortcutsFixture f;
    f.script(QStringLiteral("Morning Routine"), "exit 0");
    f.script(QStringLiteral("Broken"), "exit 3");
    auto extras = f.hub();
    struct Toast {
        QString title, detail, symbol;
    };
    QList<Toast> toasts;
    // Collects the toasts by reference, so the list must outlive every run that may still report
    // to it.
    const ExtraModels::ShowToast showToast = [&](const QString& title, const QString& detail, const QString& symbol) {
        toasts.append({title, detail, symbol});
    };
    // The titles tell a script that ran and failed from one that never started. The name with
    // markup must come through letter for letter, neither escaped nor stripped.
    const struct {
        const char* name;
        bool succeeds;
        const char* title;
        const char* detail;
    } cases[] = {
        {"Morning Routine", true, "Ran Morning Routine", "Shortcuts"},
        // It ran: it failed, it did not fail to run.
        {"Broken", false, "Broken failed", "It ended with status 3"},
        // A chosen shortcut whose script was deleted since.
        {"Deleted", false, "Deleted did not run", "It is not in the shortcuts folder"},
        {"<b>Deleted</b>", false, "<b>Deleted</b> did not run", "It is not in the shortcuts folder"},
    };
    for (const auto& c : cases) {
        toasts.clear();
        // Stands for the view that asked. It must live until the answer has come, because a run
        // whose tile is gone gives none.
        QObject tile;
        std::optional<bool> outcome;
        extras->runShortcut(QString::fromUtf8(c.name), showToast, &tile, [&](bool succeeded) {
            // The toast is already up when the caller learns the outcome.
            EXPECT_EQ(toasts.size(), 1) << c.name;
            outcome = succeeded;
        });
        // No event has been processed since the call, so a toast here would have been shown before
        // the outcome was known.
        EXPECT_TRUE(toasts.isEmpty()) << "a toast before the run ended: " << c.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 20'000)) << c.name;
        EXPECT_EQ(*outcome, c.succeeds) << c.name;
        ASSERT_EQ(toasts.size(), 1) << c.name;
        EXPECT_EQ(toasts[0].title.toStdString(), c.title);
        EXPECT_EQ(toasts[0].detail.toStdString(), c.detail);
        // Success and failure carry the same symbol; only the words differ.
        EXPECT_EQ(toasts[0].symbol, "square.stack.3d.up.fill");
    }
}

TEST(Shortcuts, ATileGoneDuringTheRunStillGetsItsToastButNoAnswer)
{
    ShortcutsFixture f;
    // The second of sleep keeps the run going while its tile is destroyed below.
    f.script(QStringLiteral("Slow"), "sleep 1; exit 0");
    auto extras = f.hub();
    QStringList titles;
    auto tile = std::make_unique<QObject>();
    bool answered = false;
    extras->runShortcut(
        QStringLiteral("Slow"), [&](const QString& title, const QString&, const QString&) { titles << title; },
        tile.get(), [&](bool) { answered = true; });
    // Destroying the tile withdraws the answer but not the run or its toast, which belongs to the
    // user and not to the tile.
    tile.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !titles.isEmpty(); }, 20'000));
    EXPECT_EQ(titles, QStringList{"Ran Slow"});
    EXPECT_FALSE(answered);
}

// Views run through the hub: each run has its own number, and the installed toast tells the user.
TEST(Shortcuts, TheHubsRunsAreNumberedAndToasted)
{
    ShortcutsFixture f;
    f.script(QStringLiteral("A"), "exit 0");
    auto extras = f.hub();
    QStringList titles;
    extras->setShowToast([&](const QString& title, const QString&, const QString&) { titles << title; });
    QSignalSpy finished(extras.get(), &ExtraModels::shortcutFinished);
    // The number is returned at once and comes back as the third argument of the finished signal,
    // so a caller can find its own run among several. B has no script and still gets a number and
    // a signal.
    const int first = extras->runShortcut(QStringLiteral("A"));
    const int second = extras->runShortcut(QStringLiteral("B"));
    EXPECT_NE(first, second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 2; }, 20'000));
    QMap<int, bool> outcomes;
    for (const auto& arguments : finished)
        outcomes.insert(arguments.at(2).toInt(), arguments.at(1).toBool());
    EXPECT_EQ(outcomes, (QMap<int, bool>{{first, true}, {second, false}}));
    // The order in which the two runs end is not fixed, so the titles are sorted before they are
    // compared.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"B did not run", "Ran A"}));
}

// The tiles' choices are the stored keys, whoever writes them; none is no entry.
TEST(Shortcuts, TheChosenShortcutAndFolderAreTheStoredKeys)
{
    ShortcutsFixture f;
    auto extras = f.hub();
    QSignalSpy names(extras.get(), &ExtraModels::shortcutWidgetNameChanged);
    QSignalSpy paths(extras.get(), &ExtraModels::folderWidgetPathChanged);
    // Written straight to the defaults, past the hub's setter: the hub must still report the new
    // name, and must not report the folder path, whose key did not change.
    f.defaults.setString(QStringLiteral("shortcutWidgetName"), QStringLiteral("Morning Routine"));
    EXPECT_EQ(extras->shortcutWidgetName(), "Morning Routine");
    EXPECT_EQ(names.count(), 1);
    EXPECT_EQ(paths.count(), 0);
    extras->setFolderWidgetPath(QStringLiteral("/tmp/x"));
    EXPECT_EQ(f.defaults.string(QStringLiteral("folderWidgetPath")), "/tmp/x");
    EXPECT_EQ(paths.count(), 1);
    extras->setShortcutWidgetName(QString());
    // Setting an empty name removes the key instead of storing an empty string, and that removal
    // counts as the second change.
    EXPECT_FALSE(f.defaults.kind(QStringLiteral("shortcutWidgetName")).has_value());
    EXPECT_EQ(extras->shortcutWidgetName(), "");
    EXPECT_EQ(names.count(), 2);
}
