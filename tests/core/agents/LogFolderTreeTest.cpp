/*
 * Checks a folder tree that keeps its listings between calls and reads again only the folders
 * named in a FolderChanges. The first test compares its answers with those of the full listing
 * functions over the same files. The second changes files on disk with and without reporting their
 * folders, to show when the kept state is used and when it is replaced. A call with all changes
 * comes first in both, as it fills the tree.
 */
#include <PellandrineCore/agents/LogFolderTree.h>

#include "AgentFixtures.h"
#include "support/TempHome.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace pellandrine;
using agents_test::testNow;
using agents_test::writeFile;

namespace {

// Sorted, so that two listings can be compared whatever order each one found the logs in.
QStringList pathsOf(const QList<LogFile>& logs)
{
    QStringList paths;
    for (const LogFile& log : logs)
        paths.append(log.url);
    paths.sort();
    return paths;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// The kept listing gives what a full listing gives, for both shapes of tool folders, links,
// stray files and old logs included.
TEST(LogFolderTreeTest, GivesWhatTheFullListingsGive)
{
    testing_support::TempHome home;
    const QDateTime recent = testNow().addSecs(-60);
    const QDateTime old = testNow().addSecs(-30000);
    const QDateTime since = testNow().addSecs(-21600);
    const QString projects = home.path(".claude/projects");
    writeFile(projects + "/a/1.jsonl", "x\n", recent);
    writeFile(projects + "/a/old.jsonl", "x\n", old);
    // With project folders, only logs directly inside a project count. This one lies a level too
    // deep, and direct.jsonl below lies a level too high, so neither is expected although both are
    // recent.
    writeFile(projects + "/a/deeper/2.jsonl", "x\n", recent);
    writeFile(projects + "/b/3.jsonl", "x\n", recent);
    writeFile(projects + "/direct.jsonl", "x\n", recent);
    writeFile(home.root() + "/elsewhere/4.jsonl", "x\n", recent);
    // A link standing in for a project folder is followed, so 4.jsonl is expected through it.
    ASSERT_EQ(::symlink(QFile::encodeName(home.root() + "/elsewhere").constData(),
                        QFile::encodeName(projects + "/linked").constData()),
              0);
    const QString sessions = home.path(".codex/sessions");
    writeFile(sessions + "/2026/03/01/r1.jsonl", "x\n", recent);
    writeFile(sessions + "/2026/02/27/r0.jsonl", "x\n", old);
    writeFile(sessions + "/2026/03/01/notes.txt", "x\n", recent);
    ASSERT_TRUE(QDir().mkpath(sessions + "/2026/03/01/folder.jsonl"));
    // The recursive shape does not follow the same kind of link: 4.jsonl must not appear under the
    // sessions.
    ASSERT_EQ(::symlink(QFile::encodeName(home.root() + "/elsewhere").constData(),
                        QFile::encodeName(sessions + "/2026/link").constData()),
              0);

    LogFolderTree claude(LogFolderTree::Shape::projectFolders);
    EXPECT_EQ(pathsOf(claude.logs({projects}, since, FolderChanges::all())),
              pathsOf(recentLogFilesInSubfolders(projects, since)));
    // The three are a/1, b/3 and linked/4. The fixed count matters because the comparison above
    // would also pass if both listings were empty.
    EXPECT_EQ(pathsOf(claude.logs({projects}, since, FolderChanges::all())).size(), 3);
    EXPECT_EQ(sorted(claude.folders()), sorted({projects, projects + "/a", projects + "/b", projects + "/linked"}));

    // The cutoff is applied on each call and not when folders are listed. r0 is 30000 s old, so
    // the 21600 s cutoff hides it, but the tree still holds it for a later call with an earlier
    // cutoff.
    LogFolderTree codex(LogFolderTree::Shape::recursive);
    EXPECT_EQ(pathsOf(codex.logs({sessions}, since, FolderChanges::all())),
              pathsOf(recentLogFiles(sessions, since, true)));
    EXPECT_EQ(pathsOf(codex.logs({sessions}, since, FolderChanges::all())), QStringList{sessions + "/2026/03/01/r1.jsonl"});
    // An old log enters again once the cutoff is moved back, without a new listing.
    EXPECT_EQ(codex.logs({sessions}, old.addSecs(-1), FolderChanges::only({})).size(), 2);
}

TEST(LogFolderTreeTest, ListsAgainOnlyTheFoldersThatChanged)
{
    testing_support::TempHome home;
    const QDateTime recent = testNow().addSecs(-60);
    const QDateTime since = testNow().addSecs(-21600);
    const QString projects = home.path(".claude/projects");
    writeFile(projects + "/a/1.jsonl", "x\n", recent);
    writeFile(projects + "/b/2.jsonl", "x\n", recent);
    LogFolderTree tree(LogFolderTree::Shape::projectFolders);
    ASSERT_EQ(tree.logs({projects}, since, FolderChanges::all()).size(), 2);

    // Written without an event for its folder: the kept listing still holds the old state.
    writeFile(projects + "/a/3.jsonl", "x\n", recent.addSecs(10));
    // An empty set of changes means that no folder is reported, the opposite of all().
    const FolderChanges none = FolderChanges::only({});
    EXPECT_FALSE(tree.isTouchedBy(none));
    EXPECT_EQ(tree.logs({projects}, since, none).size(), 2);
    // Its folder's event lists it again; the other folder is not read.
    EXPECT_TRUE(tree.isTouchedBy(FolderChanges::only({projects + "/a"})));
    // An event for a folder outside the tree must not count as a change to it.
    EXPECT_FALSE(tree.isTouchedBy(FolderChanges::only({home.path("elsewhere")})));
    QList<LogFile> logs = tree.logs({projects}, since, FolderChanges::only({projects + "/a"}));
    EXPECT_EQ(logs.size(), 3);

    // A new project folder shows through the root's event; a removed one is forgotten.
    writeFile(projects + "/c/4.jsonl", "x\n", recent);
    ASSERT_TRUE(QDir(projects + "/b").removeRecursively());
    // Only the root is reported, yet the logs of the new folder c must come with it, since c was
    // never listed before. Folder a keeps its two logs from the earlier listing.
    logs = tree.logs({projects}, since, FolderChanges::only({projects}));
    EXPECT_EQ(pathsOf(logs), sorted({projects + "/a/1.jsonl", projects + "/a/3.jsonl", projects + "/c/4.jsonl"}));
    // The removed folder must leave this list as well, not only its logs.
    EXPECT_EQ(sorted(tree.folders()), sorted({projects, projects + "/a", projects + "/c"}));
}
