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
    const GitStatus status = GitStatus::parse(QString::fromUtf8(kGitOutput));
    EXPECT_EQ(status.branch, "main");
    EXPECT_TRUE(status.hasUpstream);
    EXPECT_EQ(status.ahead, 2);
    EXPECT_EQ(status.behind, 1);
    EXPECT_EQ(status.files, (QStringList{"src/my file.txt", "docs/new name.txt", "conflict.c", "notes.md"}));
}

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
    const QList<ListeningPort> expected{
        {22, QStringLiteral("sshd")},      {3000, QStringLiteral("node")},      {5432, QString()},
        {5433, QStringLiteral("postgres")}, {8000, QStringLiteral("ruby")},
    };
    EXPECT_EQ(ListeningPort::parse(QString::fromUtf8(output)), expected);
    EXPECT_TRUE(ListeningPort::parse(QString()).isEmpty());
    EXPECT_TRUE(ListeningPort::parse(QStringLiteral("\n\nx\n")).isEmpty());

    const QSet<ListeningPort> set{{3000, QStringLiteral("node")}, {3000, QStringLiteral("node")}, {3000, QString()}};
    EXPECT_EQ(set.size(), 2);
}

TEST(BootedSimulatorTest, ListsBootedDevicesByRuntime)
{
    const QByteArray output = R"({
      "devices": {
        "com.apple.CoreSimulator.SimRuntime.tvOS-17-0": [
          {"name": "Apple TV", "state": "Booted", "udid": "B"}
        ],
        "com.apple.CoreSimulator.SimRuntime.iOS-17-2": [
          {"name": "iPhone 15", "state": "Booted", "udid": "A", "isAvailable": true},
          {"name": "iPad Air", "state": "Shutdown", "udid": "C"}
        ],
        "com.apple.CoreSimulator.SimRuntime.watchOS-10-5": []
      }
    })";
    const QList<BootedSimulator> expected{{QStringLiteral("iPhone 15"), QStringLiteral("iOS 17.2")},
                                          {QStringLiteral("Apple TV"), QStringLiteral("tvOS 17.0")}};
    EXPECT_EQ(BootedSimulator::parse(output), expected);

    const std::pair<const char*, const char*> runtimes[] = {
        {"com.apple.CoreSimulator.SimRuntime.watchOS-10-5", "watchOS 10.5"},
        {"plain", "plain"},
        {"a.visionOS", "visionOS"},
        {"...", "..."},
        {"a.b.", "b"},
        {"x.--", "--"},
    };
    for (const auto& [identifier, runtime] : runtimes) {
        const QByteArray json = QByteArray(R"({"devices":{")") + identifier + R"(":[{"name":"D","state":"Booted"}]}})";
        const auto parsed = BootedSimulator::parse(json);
        ASSERT_EQ(parsed.size(), 1) << identifier;
        EXPECT_EQ(parsed.front().runtime, QString::fromLatin1(runtime)) << identifier;
    }

    const char* unreadable[] = {
        "",
        "{}",
        "not json",
        R"({"devices":[]})",
        R"({"devices":{"r":[{"name":"D"}]}})",
        R"({"devices":{"r":[{"name":"D","state":"Booted"}],"s":[{"state":"Booted"}]}})",
        R"({"devices":{"r":[{"name":1,"state":"Booted"}]}})",
        R"({"devices":{"r":{"name":"D","state":"Booted"}}})",
        R"({"devices":{"r":["D"]}})",
    };
    for (const char* json : unreadable)
        EXPECT_TRUE(BootedSimulator::parse(QByteArray(json)).isEmpty()) << json;
}

} // namespace
