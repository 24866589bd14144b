/*
 * Checks parsers for the output of git status, lsof and the Android emulator tools on literal
 * text, so no process is run. Lists are gathered line by line, and a line that does not fit is
 * skipped, so partial output gives a shorter result instead of a failure. The AVD name is
 * stricter: one wrong part of the reply and there is no name.
 */
#include <PellandrineCore/tools/BootedSimulator.h>
#include <PellandrineCore/tools/GitStatus.h>
#include <PellandrineCore/tools/ListeningPort.h>

#include <QtCore/QSet>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

// What `git status --porcelain=v2 --branch` prints for a branch with an upstream, a modified
// file with a space in its name, a rename, a conflict, an untracked and an ignored file.
const char kGitOutput[] =
    "# branch.oid 1a2b3c4d\n"
    "# branch.head main\n"
    "# branch.upstream origin/main\n"
    "# branch.ab +2 -1\n"
    "1 .M N... 100644 100644 100644 3b18e512 3b18e512 src/my file.txt\n"
    "2 R. N... 100644 100644 100644 9daeafb9 9daeafb9 R100 docs/new name.txt\tdocs/old.txt\n"
    "u UU N... 100644 100644 100644 100644 aaaaaaa bbbbbbb ccccccc conflict.c\n"
    "? notes.md\n"
    "! build/\n";

TEST(GitStatusTest, ReadsHeadersAndEntries)
{
    // The path is what follows a fixed number of fields, so the space in my file.txt survives. A
    // rename carries the new and the old path with a tab between them, and the new one is kept.
    // The ignored build/ entry is left out.
    const GitStatus status = GitStatus::parse(QString::fromUtf8(kGitOutput));
    EXPECT_EQ(status.branch, "main");
    EXPECT_TRUE(status.hasUpstream);
    EXPECT_EQ(status.ahead, 2);
    EXPECT_EQ(status.behind, 1);
    EXPECT_EQ(status.files, (QStringList{"src/my file.txt", "docs/new name.txt", "conflict.c", "notes.md"}));
}

// The fields not set here keep their defaults, which is what parsing must leave when only the
// branch could be read.
GitStatus onBranch(const char* branch)
{
    GitStatus status;
    status.branch = QString::fromLatin1(branch);
    return status;
}

TEST(GitStatusTest, ToleratesOddAndPartialOutput)
{
    struct Case {
        const char* what;
        const char* output;
        GitStatus expected;
    };
    // Without a head line the branch reads HEAD. Counts that cannot be read stay 0, and branch.ab
    // alone does not set hasUpstream; the branch.upstream line does. Entries with too few fields
    // are dropped, and a path listed twice stays twice.
    const Case cases[] = {
        {"empty", "", GitStatus{}},
        {"not porcelain", "fatal: not a git repository\n", GitStatus{}},
        {"detached", "# branch.head (detached)\n", onBranch("Detached HEAD")},
        {"no head line", "# branch.upstream origin/x\n", GitStatus{QStringLiteral("HEAD"), 0, 0, true, {}}},
        {"unreadable counts", "# branch.head dev\n# branch.ab +x -\n", onBranch("dev")},
        {"later header wins", "# branch.head a\n# branch.head b\n# branch.ab +1 -1\n# branch.ab +3 -0\n",
         GitStatus{QStringLiteral("b"), 3, 0, false, {}}},
        {"missing fields", "1 .M N... 100644 short\n2 R. N... 1 2 3 4 5 6\nu UU\n? \n?\n1\n",
         GitStatus{}},
        {"listed twice", "? a\n? a\n", GitStatus{QStringLiteral("HEAD"), 0, 0, false, {"a", "a"}}},
        {"rename without old path", "2 R. N... 100644 100644 100644 1 2 R100 only.txt\n",
         GitStatus{QStringLiteral("HEAD"), 0, 0, false, {"only.txt"}}},
        {"blank lines", "\n\n# branch.head main\n\n? x y\n",
         GitStatus{QStringLiteral("main"), 0, 0, false, {"x y"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GitStatus::parse(QString::fromUtf8(c.output)), c.expected) << c.what;
}

TEST(ListeningPortTest, KeepsTheFirstProcessPerPortBelowTheEphemeralRange)
{
    // lsof -nP -iTCP -sTCP:LISTEN -F pcn, with its file-descriptor lines.
    const char output[] =
        "p10\ncnode\nf23\nn*:3000\nf24\nn[::1]:3000\n"
        "p20\ncrapportd\nf5\nn*:7000\n"
        "p30\ncruby\nf9\nn127.0.0.1:8000\nf10\nn*:50000\n"
        "p40\nn*:5432\ncpostgres\nn*:5433\n"
        "p50\ncsshd\nn*:22\n"
        "p60\ncbad\nn*:99999\nn[::]:\nn*:http\nn*:-1\nn*:+80\nn*: 80\nnlocalhost\nn*:99999999999999999999\n";
    // A p line opens a process, c gives its command and n an address. The name known at the n line
    // counts, so 5432, printed before its c line, has none and does not inherit ruby. Both
    // addresses of port 3000 make one entry. The result is sorted by port, so 22 leads. Port 7000
    // under crapportd and port 50000 are left out, as are ports that are not plain digits or are
    // too large.
    const QList<ListeningPort> expected{
        {22, QStringLiteral("sshd")},      {3000, QStringLiteral("node")},      {5432, QString()},
        {5433, QStringLiteral("postgres")}, {8000, QStringLiteral("ruby")},
    };
    EXPECT_EQ(ListeningPort::parse(QString::fromUtf8(output)), expected);
    EXPECT_TRUE(ListeningPort::parse(QString()).isEmpty());
    EXPECT_TRUE(ListeningPort::parse(QStringLiteral("\n\nx\n")).isEmpty());

    // Equality and hash must take in both port and name, so the unnamed 3000 is a second element.
    const QSet<ListeningPort> set{{3000, QStringLiteral("node")}, {3000, QStringLiteral("node")}, {3000, QString()}};
    EXPECT_EQ(set.size(), 2);
}

TEST(BootedSimulatorTest, EmulatorsAdbListsAsReady)
{
    const struct {
        const char* name;
        QByteArray output;
        QStringList serials;
    } cases[] = {
        {"two emulators and a phone",
         "List of devices attached\nemulator-5554\tdevice\nR58M1234ABC\tdevice\nemulator-5556\tdevice\n\n",
         {"emulator-5554", "emulator-5556"}},
        {"with -l details and CRLF",
         "List of devices attached\r\nemulator-5554          device product:sdk_gphone64_x86_64 model:sdk_gphone64_x86_64 "
         "device:emu64xa transport_id:1\r\n",
         {"emulator-5554"}},
        {"the server starting first",
         "* daemon not running; starting now at tcp:5037\n* daemon started successfully\nList of devices "
         "attached\nemulator-5554\tdevice\n",
         {"emulator-5554"}},
        {"starting, waiting for the user or gone",
         "List of devices attached\nemulator-5554\toffline\nemulator-5556\tunauthorized\nemulator-5558\tdevice\n",
         {"emulator-5558"}},
        {"none", "List of devices attached\n\n", {}},
        {"nothing", "", {}},
        {"a network device named like one", "List of devices attached\n192.168.1.5:5555\tdevice\n", {}},
        {"not adb's lines",
         "List of devices attached\nemulator-\tdevice\nemulator-55a4\tdevice\n emulator-5554\tdevice\nemulator-5554\n"
         "emulator-123456\tdevice\nemulator-5560device\n",
         {}},
        {"listed twice", "emulator-5554\tdevice\nemulator-5554\tdevice\n", {"emulator-5554"}},
    };
    // A line counts if it begins with emulator- and a number, then white space and the state
    // device. That drops phones, network addresses, offline emulators and the indented line; six
    // digits are already too many. The header is not needed, and a repeated serial is kept once.
    for (const auto& c : cases)
        EXPECT_EQ(BootedSimulator::emulatorSerials(c.output), c.serials) << c.name;
}

TEST(BootedSimulatorTest, TheAvdNameOnlyWhenTheEmulatorConfirmsIt)
{
    const struct {
        QByteArray output;
        std::optional<QString> name;
    } cases[] = {
        {"Pixel_8_API_34\nOK\n", QStringLiteral("Pixel_8_API_34")},
        {"Pixel_8_API_34\r\nOK\r\n\r\n", QStringLiteral("Pixel_8_API_34")},
        {"KO: unknown command\n", std::nullopt},
        {"OK\n", std::nullopt},
        {"\nOK\n", std::nullopt},
        {"Pixel\n", std::nullopt},
        {"", std::nullopt},
        {"Pix\x1b[2Jel\nOK\n", std::nullopt},
        {QByteArray(300, 'a') + "\nOK\n", std::nullopt},
    };
    // The reply must hold a name on its first line and OK on the second, with either line ending.
    // An empty name, an escape character in it or a length of 300 gives no name.
    for (const auto& c : cases)
        EXPECT_EQ(BootedSimulator::avdName(c.output), c.name) << c.output.toStdString();
}

} // namespace
