/*
 * Checks the parts of a move from a former data folder to the current one: which settings keys may
 * be imported, where the old and new files lie, and when and how the folder is copied. The copy
 * tests work on real files below a temporary home. They ask first whether a copy is due, then run
 * it and look at the target, the former folder and the ".migrating" folder used on the way.
 */
#include "support/TempHome.h"

#include <PellandrineCore/profiles/LegacyMigrationPlan.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

using namespace pellandrine;
using testing_support::TempHome;

namespace {

// The marker keeps a file that cannot be opened apart from one that is empty.
QByteArray readOrMissing(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(LegacyMigrationPlanTest, KeyFilters)
{
    // The match depends on case and position: "Bookmark" is refused while "bookmarks" passes, and
    // "migrated" is refused at the start of a key but not inside "notMigrated".
    const struct {
        const char* key;
        bool importable;
    } cases[] = {
        {"clipboardLimit", true},
        {"dockEdge", true},
        {"watchedFolderBookmark", false},
        {"Bookmark", false},
        {"bookmarks", true},
        {"cleanupBookmark.downloads", false},
        {"cleanupBookmark", false},
        {"cleanupBookmarks", true},
        {"migratedFromLegacyBundleID", false},
        {"migrated", false},
        {"notMigrated", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LegacyMigrationPlan::isImportableKey(QString::fromLatin1(c.key)), c.importable) << c.key;
}

TEST(LegacyMigrationPlanTest, LocationsFollowTheFormerContainer)
{
    const auto locations = LegacyMigrationPlan::locations("/h", "/h/.config", "/h/.local/share/Pellandrine", "org.x.App");
    EXPECT_EQ(locations.formerDataFolder, "/h/Library/Containers/org.x.App/Data/Library/Application Support/Pellandrine");
    EXPECT_EQ(locations.formerPreferencesFile, "/h/Library/Containers/org.x.App/Data/Library/Preferences/org.x.App.json");
    EXPECT_EQ(locations.formerDomainFile, "/h/.config/org.x.App/defaults.json");
    EXPECT_EQ(locations.currentDataFolder, "/h/.local/share/Pellandrine");
}

// Holds a former folder path and a current one whose parents do not exist yet. Neither folder is
// created here, so each test decides what is on disk.
class CopyFolderTest : public ::testing::Test {
protected:
    TempHome home;
    QString former() const { return home.path("former/Pellandrine"); }
    QString current() const { return home.path("new/deeper/Pellandrine"); }
    LegacyMigrationPlan::Locations locations() const { return {former(), {}, {}, current()}; }
};

TEST_F(CopyFolderTest, CopiesTheWholeTreeIntoMissingParents)
{
    home.write("former/Pellandrine/profiles.json", "[]");
    home.write("former/Pellandrine/Clipboard/library.json", "{}");
    home.write("former/Pellandrine/Clipboard/images/ab12.png", "png bytes");
    home.write("former/Pellandrine/.hidden", "h");
    QDir().mkpath(former() + "/Empty");
    // The link's target is relative, so it resolves against whichever folder holds the link.
    ASSERT_EQ(::symlink("profiles.json", QFile::encodeName(former() + "/link").constData()), 0);

    ASSERT_TRUE(LegacyMigrationPlan::shouldCopyData(locations()));
    // The result holds an error text on failure, so a false value means the copy succeeded.
    EXPECT_FALSE(LegacyMigrationPlan::copyFolder(former(), current()));

    EXPECT_EQ(readOrMissing(current() + "/profiles.json"), "[]");
    EXPECT_EQ(readOrMissing(current() + "/Clipboard/library.json"), "{}");
    EXPECT_EQ(readOrMissing(current() + "/Clipboard/images/ab12.png"), "png bytes");
    EXPECT_EQ(readOrMissing(current() + "/.hidden"), "h");
    EXPECT_TRUE(QFileInfo(current() + "/Empty").isDir());
    // The copied link must lead to the copied file; a link rewritten to an absolute path would
    // still point into the former folder.
    EXPECT_EQ(QFileInfo(current() + "/link").symLinkTarget(), QFileInfo(current() + "/profiles.json").absoluteFilePath());
    EXPECT_FALSE(QFileInfo::exists(current() + ".migrating"));
    // The former folder is only read.
    EXPECT_EQ(readOrMissing(former() + "/profiles.json"), "[]");
    // The current folder exists now, so a second run has nothing to do.
    EXPECT_FALSE(LegacyMigrationPlan::shouldCopyData(locations()));
}

TEST_F(CopyFolderTest, CopiesOnlyIntoNothing)
{
    EXPECT_FALSE(LegacyMigrationPlan::shouldCopyData(locations())); // no former folder
    home.write("former/Pellandrine/profiles.json", "[]");
    QDir().mkpath(current()); // even an empty current folder blocks the copy
    EXPECT_FALSE(LegacyMigrationPlan::shouldCopyData(locations()));
}

TEST_F(CopyFolderTest, AFailedCopyLeavesNothingBehind)
{
    home.write("former/Pellandrine/a.json", "1");
    // A folder deep enough that its copy's path, with the longer target prefix, passes the
    // system's path limit: the copy fails halfway through, whoever runs the test.
    const qsizetype extra = (current() + ".migrating").size() - former().size();
    // With no extra length the source path itself would pass the limit and could not be created.
    ASSERT_GT(extra, 0);
    QString deep = former();
    while (deep.size() + 201 < PATH_MAX - extra)
        deep += '/' + QString(200, 'd');
    // The source path ends up PATH_MAX - extra + 1 characters long and its copy PATH_MAX + 1. With
    // a limit of 4096 and an extra of 14 that is 4083 and 4097. The loop stops so that this last
    // name has 1 to 201 characters, which a file system with the usual limit of 255 bytes accepts.
    deep += '/' + QString(PATH_MAX - extra - deep.size(), 'e');
    ASSERT_TRUE(QDir().mkpath(deep));

    const auto error = LegacyMigrationPlan::copyFolder(former(), current());
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains("eeee")) << error->toStdString();
    EXPECT_FALSE(QFileInfo::exists(current()));
    EXPECT_FALSE(QFileInfo::exists(current() + ".migrating"));
}

TEST_F(CopyFolderTest, ALeftoverPartialCopyIsReplaced)
{
    home.write("former/Pellandrine/a.json", "fresh");
    // Stands for a copy that was interrupted; its old content must not reach the finished folder.
    home.write("new/deeper/Pellandrine.migrating/a.json", "stale");
    EXPECT_FALSE(LegacyMigrationPlan::copyFolder(former(), current()));
    EXPECT_EQ(readOrMissing(current() + "/a.json"), "fresh");
}

} // namespace
