/*
 * Runs the one-time move of a former installation's data folder and preferences into the current
 * ones, inside a temporary home. A test lays out former files, may seed the current defaults,
 * calls migrate() and then checks the folder, the imported keys, the flag and the log. For a key
 * found in several places, the current defaults win, then the former domain file, then the former
 * preferences file. The flag decides whether a later run does anything.
 */
#include "support/FakeSystemLog.h"
#include "support/FakeUserDefaults.h"
#include "support/TempHome.h"

#include "platform/linux/FileUserDefaults.h"
#include "shell/LegacyMigration.h"

#include <PellandrineCore/store/DefaultsFile.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

using namespace pellandrine;
using namespace quorvelle;
using namespace testing_support;

namespace {

// Creates the parent folders first, as QFile makes none itself. The ASSERT returns from this
// helper only, so a calling test goes on after a failed open.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

class LegacyMigrationTest : public ::testing::Test {
protected:
    TempHome home;
    FakeUserDefaults defaults;
    FakeSystemLog log;
    // Computed from home, so it has to stay declared after it: members are initialised in
    // declaration order.
    const LegacyMigrationPlan::Locations locations = LegacyMigrationPlan::locations(
        home.home(), home.configHome(), home.dataHome() + "/Pellandrine", LegacyMigration::formerBundleID);

    // Each call makes a new LegacyMigration, so calling it twice stands for two starts that share
    // only the defaults, the log and the disk.
    void migrate(const QString& bundleID = "quorvelle")
    {
        LegacyMigration(defaults, log, locations, bundleID).migrateLegacyData();
    }

    // A defaults file of ours holding `values`.
    static void writeDefaults(const QString& path, const QHash<QString, QVariant>& values)
    {
        writeFile(path, QJsonDocument(pellandrine::DefaultsFile::encode(values)).toJson());
    }
    // One file at the top and one in a subfolder, so that a copy which does not descend into
    // folders is noticed.
    void writeFormerData() const
    {
        writeFile(locations.formerDataFolder + "/profiles.json", "[]");
        writeFile(locations.formerDataFolder + "/Clipboard/library.json", "{}");
    }
};

TEST_F(LegacyMigrationTest, FirstRunCopiesTheDataFolderAndImportsPreferences)
{
    writeFormerData();
    // The two bookmarks and migratedClips must not be carried over, and the false flag here must
    // not undo the true one that the migration sets.
    writeDefaults(locations.formerDomainFile, {{"clipboardLimit", qint64(42)},
                                               {"dockEdge", "left"},
                                               {"watchedFolderBookmark", QByteArray("bm")},
                                               {"cleanupBookmark.downloads", QByteArray("bm")},
                                               {"migratedFromLegacyBundleID", false},
                                               {"migratedClips", true}});
    defaults.setString("buddyLevel", "off");
    // One key for each case: dockEdge loses to the domain file, barAlwaysVisible exists only here
    // and is imported, and buddyLevel loses to the "off" already set.
    writeDefaults(locations.formerPreferencesFile, {{"dockEdge", "right"}, {"barAlwaysVisible", true}, {"buddyLevel", "all"}});

    migrate();

    EXPECT_TRUE(QFileInfo(locations.currentDataFolder + "/Clipboard/library.json").isFile());
    EXPECT_TRUE(QFileInfo(locations.currentDataFolder + "/profiles.json").isFile());
    EXPECT_EQ(defaults.integer("clipboardLimit"), 42);
    EXPECT_EQ(defaults.string("dockEdge"), "left"); // the domain wins over the preferences file
    EXPECT_TRUE(defaults.boolValue("barAlwaysVisible"));
    EXPECT_EQ(defaults.string("buddyLevel"), "off");
    for (const char* key : {"watchedFolderBookmark", "cleanupBookmark.downloads", "migratedClips"})
        EXPECT_FALSE(defaults.contains(key)) << key;
    EXPECT_TRUE(defaults.boolValue(LegacyMigration::flagKey));
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(LegacyMigrationTest, PresentValuesAndAPresentDataFolderAreKept)
{
    writeFormerData();
    home.write(".local/share/Pellandrine/.keep", ""); // even an almost empty folder counts
    writeDefaults(locations.formerDomainFile, {{"clipboardLimit", qint64(42)}});
    defaults.setInteger("clipboardLimit", 500);
    migrate();
    EXPECT_EQ(defaults.integer("clipboardLimit"), 500);
    // The existing folder is not merged with the former one, yet the flag is set, so no later run
    // copies it either.
    EXPECT_FALSE(QFileInfo::exists(locations.currentDataFolder + "/profiles.json"));
    EXPECT_TRUE(defaults.boolValue(LegacyMigration::flagKey));
}

TEST_F(LegacyMigrationTest, NothingHappensOnceMigratedOrUnderTheFormerIdentifier)
{
    writeFormerData();
    writeDefaults(locations.formerDomainFile, {{"clipboardLimit", qint64(42)}});

    // The flag must stay unset here, or a later run under the new identifier would skip the
    // migration.
    migrate(LegacyMigration::formerBundleID);
    EXPECT_FALSE(defaults.contains(LegacyMigration::flagKey));
    EXPECT_FALSE(defaults.contains("clipboardLimit"));
    EXPECT_FALSE(QFileInfo::exists(locations.currentDataFolder));

    // The former files are still in place, so the flag alone has to stop this second run.
    defaults.setBool(LegacyMigration::flagKey, true);
    migrate();
    EXPECT_FALSE(defaults.contains("clipboardLimit"));
    EXPECT_FALSE(QFileInfo::exists(locations.currentDataFolder));
}

TEST_F(LegacyMigrationTest, WithoutAFormerContainerOnlyTheFlagIsSet)
{
    migrate();
    EXPECT_EQ(defaults.persistCount, 1);
    EXPECT_TRUE(defaults.boolValue(LegacyMigration::flagKey));
    EXPECT_FALSE(QFileInfo::exists(locations.currentDataFolder));
}

TEST_F(LegacyMigrationTest, AFailedCopyIsLoggedOnceAndNeverRetried)
{
    writeFormerData();
    // A file where the data folder's parent should be.
    const QString parent = QFileInfo(locations.currentDataFolder).path();
    // The folder has to go before a file can take its path. With a file there, no folder can be
    // made beneath it, even by root, whom permission bits would not stop.
    QDir(parent).removeRecursively();
    writeFile(parent, "in the way");
    writeDefaults(locations.formerDomainFile, {{"clipboardLimit", qint64(42)}});

    migrate();
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines.first().startsWith("Pellandrine: cannot copy data from the sandbox container: "));
    // The preferences are imported even though the folder copy failed.
    EXPECT_EQ(defaults.integer("clipboardLimit"), 42);
    EXPECT_TRUE(defaults.boolValue(LegacyMigration::flagKey));

    // The obstacle is still there, so another attempt would fail and log a second line; a count of
    // one shows that none was made.
    migrate();
    EXPECT_EQ(log.lines.size(), 1);
}

TEST_F(LegacyMigrationTest, MalformedFormerPreferencesAreAbsentAndLeftAlone)
{
    // Unreadable JSON counts as a missing source without a log line, so the limit of 42 comes from
    // the preferences file instead.
    writeFile(locations.formerDomainFile, "{ not json");
    writeDefaults(locations.formerPreferencesFile, {{"clipboardLimit", qint64(42)}});
    migrate();
    EXPECT_EQ(defaults.integer("clipboardLimit"), 42);
    QFile former(locations.formerDomainFile);
    ASSERT_TRUE(former.open(QIODevice::ReadOnly));
    EXPECT_EQ(former.readAll(), "{ not json");
    EXPECT_TRUE(log.lines.isEmpty());
}

} // namespace
