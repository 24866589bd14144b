/*
 * Runs AppModel on a temporary home folder and fake platform services, and checks what it loads,
 * converts, changes, saves and announces. The usual path is to write profiles.json and defaults
 * first, build a model, call its operations, then compare the profiles in memory with those read
 * back from disk. The order matters because the tests expect loading and conversion to be done
 * once the model is built. Log lines, stored defaults and files belong to the fixture, so they
 * outlive a model and a second one can stand for a restart.
 */
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "shell/AppModel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace pellandrine;
using namespace quorvelle;
using namespace testing_support;

namespace {

const DisplaySnapshot kBuiltin{"Built-in", true};
const DisplaySnapshot kExternal{"DELL U2415", false};

class AppModelTest : public ::testing::Test {
protected:
    // Stands before fakes, which is constructed from it; members are initialized in the order of
    // their declaration.
    TempHome home;
    FakePlatform fakes{home};

    QString profilesPath() const { return home.dataHome() + "/Pellandrine/profiles.json"; }
    void writeProfiles(const QByteArray& json) const { home.write(".local/share/Pellandrine/profiles.json", json); }
    // A file that is missing or cannot be opened reads as empty bytes, so tests that care about
    // the difference ask QFileInfo::exists instead.
    QByteArray readProfiles() const
    {
        QFile file(profilesPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The names of each profile's widgets, as stored on disk.
    QList<QStringList> widgetsOnDisk() const
    {
        // An entry without a widget adds an empty string, so an application entry left in the file
        // makes a comparison fail instead of going unnoticed. A missing file gives no profiles at
        // all.
        QList<QStringList> result;
        for (const auto& profile : QJsonDocument::fromJson(readProfiles()).array()) {
            QStringList widgets;
            for (const auto& item : profile.toObject().value("items").toArray())
                widgets.append(item.toObject().value("widget").toString());
            result.append(widgets);
        }
        return result;
    }

    // May be called more than once in a test: the services come from the same fakes, so the next
    // model finds the files, defaults and log as the last one left them.
    std::unique_ptr<AppModel> makeModel()
    {
        const Platform& p = fakes.platform;
        return std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
    }
};

// Gives the widget names in bar order. An entry that has no widget shows up as "<app>", so a
// leftover application entry spoils the comparison.
QStringList widgetsOf(const Profile& profile)
{
    QStringList widgets;
    for (const auto& item : profile.items)
        widgets.append(item.widget.value_or("<app>"));
    return widgets;
}

const QByteArray kTwoProfiles = R"([
  {"id": "11111111-1111-4111-8111-111111111111", "name": "Laptop", "trigger": "builtinOnly",
   "items": [{"id": "A1111111-1111-4111-8111-111111111111", "widget": "clock"},
             {"id": "A2222222-2222-4222-8222-222222222222", "widget": "cpu"},
             {"id": "A3333333-3333-4333-8333-333333333333", "widget": "disk"}]},
  {"id": "22222222-2222-4222-8222-222222222222", "name": "Desk", "trigger": "external",
   "items": [{"id": "B1111111-1111-4111-8111-111111111111", "widget": "weather"}]}
])";
// The identifiers below match those in the JSON above although the letters differ in case: QUuid
// holds the value, not the spelling, so "A1111111" and "a1111111" are the same entry.
const QUuid kModelLaptop("{11111111-1111-4111-8111-111111111111}");
const QUuid kModelDesk("{22222222-2222-4222-8222-222222222222}");
const QUuid kModelClock("{a1111111-1111-4111-8111-111111111111}");
const QUuid kModelCpu("{a2222222-2222-4222-8222-222222222222}");
const QUuid kDisk("{a3333333-3333-4333-8333-333333333333}");

// With no file the default profiles live in memory alone. Starting the application must not create
// profiles.json, so the file's absence is checked after the model has been built.
TEST_F(AppModelTest, NoFileGivesTheDefaultProfilesAndWritesNothing)
{
    fakes.defaults().setStringList("dockWidgets", {"clock"});
    const auto model = makeModel();
    ASSERT_EQ(model->profiles().size(), 2);
    EXPECT_EQ(model->profiles()[0].name, "Laptop");
    EXPECT_EQ(widgetsOf(model->profiles()[0]), QStringList({"clipboard", "weather", "disk", "cpu", "clock"}));
    EXPECT_EQ(model->profiles()[1].name, "Desk");
    EXPECT_EQ(widgetsOf(model->profiles()[1]),
              QStringList({"clipboard", "date", "weather", "disk", "cpu", "battery", "clock"}));
    EXPECT_FALSE(QFileInfo::exists(profilesPath()));
    // Profiles already hold widgets, so the old widget list is left alone.
    EXPECT_TRUE(fakes.defaults().contains("dockWidgets"));
    EXPECT_TRUE(fakes.log().lines.isEmpty());
    EXPECT_EQ(model->activeProfile()->name, "Laptop");
}

TEST_F(AppModelTest, OlderFilesAreBroughtUpToDateAtLaunch)
{
    // Each row is one start of the application with an older file. In the first, profile A loses
    // its one application entry and B its two; both are then without widgets and take over the
    // stored list, including the unknown name "notAWidget", which is carried along and not
    // filtered out.
    const struct {
        const char* label;
        QByteArray file;
        // Without a value the key is not set at all. Dropped application entries then make room
        // for the default widgets, as the second row shows.
        std::optional<QStringList> dockWidgets;
        QList<QStringList> expected;
        // True where the stored list was not used. In the last row the cpu entry in B is enough to
        // leave the list alone: A stays empty, B loses its Terminal entry, and the key is still
        // there afterwards.
        bool keyRemains;
    } cases[] = {
        {"application entries and a widget list",
         R"([{"id": "11111111-1111-4111-8111-111111111111", "name": "A", "items": [
               {"id": "A1111111-1111-4111-8111-111111111111", "bundleID": "org.gnome.Nautilus"}]},
             {"id": "22222222-2222-4222-8222-222222222222", "name": "B", "items": [
               {"id": "B1111111-1111-4111-8111-111111111111", "bundleID": "firefox-esr"},
               {"id": "B2222222-2222-4222-8222-222222222222", "bundleID": "org.gnome.Terminal"}]}])",
         QStringList{"clock", "notAWidget"},
         {{"clock", "notAWidget"}, {"clock", "notAWidget"}},
         false},
        {"application entries only and no widget list",
         R"([{"id": "11111111-1111-4111-8111-111111111111", "name": "A", "items": [
               {"id": "A1111111-1111-4111-8111-111111111111", "bundleID": "org.gnome.Nautilus"}]}])",
         std::nullopt,
         {{"clipboard", "weather", "disk", "cpu", "clock"}},
         false},
        {"empty profiles beside a widget list",
         R"([{"id": "11111111-1111-4111-8111-111111111111", "name": "A", "items": []}])",
         QStringList{"cpu"},
         {{"cpu"}},
         false},
        {"one widget entry anywhere keeps the list",
         R"([{"id": "11111111-1111-4111-8111-111111111111", "name": "A", "items": []},
             {"id": "22222222-2222-4222-8222-222222222222", "name": "B", "items": [
               {"id": "B1111111-1111-4111-8111-111111111111", "widget": "cpu"},
               {"id": "B2222222-2222-4222-8222-222222222222", "bundleID": "org.gnome.Terminal"}]}])",
         QStringList{"clock"},
         {{}, {"cpu"}},
         true},
    };
    // The rows share one fixture, so the file is overwritten and the key removed before each
    // start; otherwise one row's list could leak into the next.
    for (const auto& c : cases) {
        writeProfiles(c.file);
        fakes.defaults().remove("dockWidgets");
        if (c.dockWidgets)
            fakes.defaults().setStringList("dockWidgets", *c.dockWidgets);
        const auto model = makeModel();
        // Memory and disk are compared separately, because a conversion that was not saved would
        // look right in the model and still be missing from the file.
        QList<QStringList> inMemory;
        for (const auto& profile : model->profiles())
            inMemory.append(widgetsOf(profile));
        EXPECT_EQ(inMemory, c.expected) << c.label;
        EXPECT_EQ(widgetsOnDisk(), c.expected) << c.label;
        EXPECT_EQ(fakes.defaults().contains("dockWidgets"), c.keyRemains) << c.label;
    }
}

// A profile the user emptied is theirs: no start refills it, and nothing is written.
TEST_F(AppModelTest, AnEmptiedProfileStaysEmpty)
{
    // Written on a single line, while a save by the model indents its output. Equal bytes
    // therefore show that the file was not rewritten, even with the same content.
    const QByteArray emptied = R"([{"id": "11111111-1111-4111-8111-111111111111", "name": "Quiet", "items": []}])";
    writeProfiles(emptied);
    // The second round would catch a first start that left something behind which makes the next
    // one refill the profile.
    for (int start = 0; start < 2; ++start) {
        const auto model = makeModel();
        ASSERT_EQ(model->profiles().size(), 1);
        EXPECT_TRUE(model->profiles()[0].items.isEmpty());
        EXPECT_EQ(readProfiles(), emptied);
    }
    EXPECT_TRUE(fakes.log().lines.isEmpty());
}

// The bar holds widgets only, so application entries go at the first start; the file as it was
// is kept beside it first and the log says where. A second start finds nothing more to do.
TEST_F(AppModelTest, DroppedApplicationEntriesAreKeptInACopyOfTheFile)
{
    const QByteArray mine = R"([{"id": "11111111-1111-4111-8111-111111111111", "name": "Mine", "items": [
        {"id": "A1111111-1111-4111-8111-111111111111", "bundleID": "org.gnome.Nautilus"},
        {"id": "A2222222-2222-4222-8222-222222222222", "widget": "clock"}]}])";
    writeProfiles(mine);
    const auto model = makeModel();
    EXPECT_EQ(widgetsOnDisk(), QList<QStringList>{QStringList{"clock"}});
    // The end of the copy's name varies, so it is looked up by pattern. Exactly one match is
    // required before first() is used below.
    const QStringList copies = QDir(QFileInfo(profilesPath()).path()).entryList({"profiles.json.applications-*"});
    ASSERT_EQ(copies.size(), 1);
    QFile copy(QFileInfo(profilesPath()).path() + "/" + copies.first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy must equal the old file byte for byte, so that the dropped entries can be recovered
    // from it.
    EXPECT_EQ(copy.readAll(), mine);
    // The mask keeps just the read bits of group and others; both must be clear, so other accounts
    // cannot read the copy.
    EXPECT_EQ(copy.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // One line has to carry everything: the name of the copy and the identifier of the dropped
    // application.
    ASSERT_EQ(fakes.log().lines.size(), 1);
    EXPECT_TRUE(fakes.log().contains("kept as " + copies.first())) << fakes.log().lines.first().toStdString();
    EXPECT_TRUE(fakes.log().contains("org.gnome.Nautilus"));

    // The bytes are taken after the first start has converted the file. The second start must
    // leave them as they are and add no further copy, so the count stays at 1.
    const QByteArray after = readProfiles();
    const auto again = makeModel();
    EXPECT_EQ(readProfiles(), after);
    EXPECT_EQ(QDir(QFileInfo(profilesPath()).path()).entryList({"profiles.json.applications-*"}).size(), 1);
}

// An empty list is a valid file and differs from a missing one: no default profiles are put in its
// place. The old widget list is removed even though there is no profile to receive it, and with
// nothing to choose from there is no active profile.
TEST_F(AppModelTest, AnEmptyFileListStaysEmpty)
{
    writeProfiles("[]");
    fakes.defaults().setStringList("dockWidgets", {"clock"});
    const auto model = makeModel();
    EXPECT_TRUE(model->profiles().isEmpty());
    EXPECT_FALSE(fakes.defaults().contains("dockWidgets"));
    EXPECT_FALSE(model->activeProfile());
}

TEST_F(AppModelTest, AnUnreadableFileIsKeptBesideTheNewOne)
{
    // The trigger "docked" is not one the model knows. That one value makes the whole file
    // unreadable, so the otherwise valid profile "Mine" is not loaded and the defaults take over.
    const QByteArray original = R"([{"id": "11111111-1111-4111-8111-111111111111", "name": "Mine",
        "trigger": "docked", "items": [{"id": "A1111111-1111-4111-8111-111111111111", "widget": "clock"}]}])";
    writeProfiles(original);
    const auto model = makeModel();

    ASSERT_EQ(model->profiles().size(), 2);
    EXPECT_EQ(model->profiles()[0].name, "Laptop");
    ASSERT_FALSE(fakes.log().lines.isEmpty());
    EXPECT_TRUE(fakes.log().lines.first().startsWith("Pellandrine: cannot read profiles, using defaults: "))
        << fakes.log().lines.first().toStdString();
    // The message names the offending value, so a user can find it in the file.
    EXPECT_TRUE(fakes.log().lines.first().contains("docked"));

    // Adding a profile forces a save to the path of the unreadable file. The checks below come
    // after it, because this is the moment at which the user's original could be lost.
    model->addProfile();
    const QDir folder(home.dataHome() + "/Pellandrine");
    const QStringList asides = folder.entryList({"profiles.json.unreadable-*"}, QDir::Files);
    ASSERT_EQ(asides.size(), 1);
    QFile aside(folder.filePath(asides.first()));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), original);
    // The two default profiles and the added one make 3; "Mine" survives in the file set aside.
    EXPECT_EQ(widgetsOnDisk().size(), 3);
}

TEST_F(AppModelTest, KeysOfANewerVersionSurviveAStartAndASave)
{
    writeProfiles(R"([{"id": "11111111-1111-4111-8111-111111111111", "name": "Laptop", "trigger": "builtinOnly",
        "wallpaper": {"path": "/home/me/sea.png", "dim": 0.25},
        "items": [{"id": "A1111111-1111-4111-8111-111111111111", "widget": "clock", "size": "large"}]}])");
    const auto model = makeModel();
    // Unknown keys are not an error, unlike an unknown trigger value: the file is read without a
    // word in the log.
    EXPECT_TRUE(fakes.log().lines.isEmpty());
    model->addWidget("battery", kModelLaptop);

    // The new entry has a fresh identifier; everything else is as the newer version wrote it.
    const QJsonArray items
        = QJsonDocument::fromJson(readProfiles()).array().at(0).toObject().value("items").toArray();
    ASSERT_EQ(items.size(), 2);
    // The new identifier is random, so it is read from the saved file and put into the expected
    // text below.
    const QString battery = items.at(1).toObject().value("id").toString();
    // The comparison covers the exact layout: keys in alphabetical order, an indent of four
    // spaces, slashes escaped and a newline at the end. "size" stays inside its item and
    // "wallpaper" inside its profile, and the clock's identifier keeps its capital letter. A
    // change to the writer's format fails here.
    EXPECT_EQ(readProfiles(), QByteArray(R"([
    {
        "id": "11111111-1111-4111-8111-111111111111",
        "items": [
            {
                "id": "A1111111-1111-4111-8111-111111111111",
                "size": "large",
                "widget": "clock"
            },
            {
                "id": ")" + battery.toUtf8() + R"(",
                "widget": "battery"
            }
        ],
        "name": "Laptop",
        "trigger": "builtinOnly",
        "wallpaper": {
            "dim": 0.25,
            "path": "\/home\/me\/sea.png"
        }
    }
]
)"));
}

TEST_F(AppModelTest, OperationsOnOneProfile)
{
    writeProfiles(kTwoProfiles);
    const auto model = makeModel();
    // Asks the model again at every call, so each check sees the list as the last operation left
    // it.
    const auto laptop = [&] { return widgetsOf(model->profiles()[0]); };

    // The last argument names the entry to insert in front of: battery lands before cpu, at index
    // 1.
    model->addWidget("battery", kModelLaptop, kModelCpu);
    EXPECT_EQ(laptop(), QStringList({"clock", "battery", "cpu", "disk"}));
    model->addWidget("date", kModelLaptop, QUuid::createUuid()); // no such entry: appended
    EXPECT_EQ(laptop(), QStringList({"clock", "battery", "cpu", "disk", "date"}));
    model->addWidget("clock", kModelLaptop); // already there
    EXPECT_EQ(laptop(), QStringList({"clock", "battery", "cpu", "disk", "date"}));
    // The moved entry takes the index its target had. Disk is at index 3; once clock is taken out,
    // disk slides to 2, and clock goes in at 3, which puts it behind disk. A move towards the end
    // thus lands after the target.
    model->moveItem(kModelClock, kDisk, kModelLaptop);
    EXPECT_EQ(laptop(), QStringList({"battery", "cpu", "disk", "clock", "date"}));
    // Removal goes by the entry's identifier here and by the widget's name in the next operation.
    model->removeItem(kModelCpu, kModelLaptop);
    EXPECT_EQ(laptop(), QStringList({"battery", "disk", "clock", "date"}));
    model->removeWidget("date", kModelLaptop);
    EXPECT_EQ(laptop(), QStringList({"battery", "disk", "clock"}));
    // Disk and memory agree after the whole series, and the other profile, which was never named
    // in a call, is unchanged.
    EXPECT_EQ(widgetsOnDisk().first(), laptop());
    EXPECT_EQ(widgetsOf(model->profiles()[1]), QStringList({"weather"}));
}

TEST_F(AppModelTest, InPlaceChangesAlwaysSaveAndTellUnlessTheProfileIsMissing)
{
    writeProfiles(kTwoProfiles);
    const auto model = makeModel();
    QSignalSpy profiles(model.get(), &AppModel::profilesChanged);
    QSignalSpy active(model.get(), &AppModel::activeProfileChanged);

    // None of these alters the list: the widget is already there, or the entry or name does not
    // exist. Since the profile itself exists, each still saves and sends both signals.
    const std::function<void()> noOps[] = {
        [&] { model->addWidget("clock", kModelLaptop); },
        [&] { model->moveItem(QUuid::createUuid(), kModelCpu, kModelLaptop); },
        [&] { model->removeItem(QUuid::createUuid(), kModelLaptop); },
        [&] { model->removeWidget("nothing", kModelLaptop); },
    };
    for (const auto& op : noOps) {
        // Removed before every operation, so a file found afterwards can only come from that
        // operation's save.
        QFile::remove(profilesPath());
        op();
        EXPECT_TRUE(QFileInfo::exists(profilesPath()));
    }
    // Four operations, one signal each. The active signal counts as well, because the profile they
    // touch is the active one on the built-in display.
    EXPECT_EQ(profiles.count(), 4);
    EXPECT_EQ(active.count(), 4);

    // Here the profile identifier is unknown, although some of the entries and widgets named do
    // exist in Laptop. The call must stop before saving or announcing anything.
    const std::function<void()> missingProfile[] = {
        [&] { model->addWidget("date", QUuid::createUuid()); },
        [&] { model->moveItem(kModelClock, kModelCpu, QUuid::createUuid()); },
        [&] { model->removeItem(kModelClock, QUuid::createUuid()); },
        [&] { model->removeWidget("clock", QUuid::createUuid()); },
    };
    // Removed once for all four calls: if any of them saved, the file would be back.
    QFile::remove(profilesPath());
    for (const auto& op : missingProfile)
        op();
    EXPECT_FALSE(QFileInfo::exists(profilesPath()));
    EXPECT_EQ(profiles.count(), 4);
}

TEST_F(AppModelTest, AssigningAnEqualListSavesButTellsNoOne)
{
    writeProfiles(kTwoProfiles);
    const auto model = makeModel();
    QSignalSpy spy(model.get(), &AppModel::profilesChanged);
    // With the file gone, its return proves that the assignment saved, even though the list is
    // equal and no signal is sent.
    QFile::remove(profilesPath());
    model->setProfiles(QList<Profile>(model->profiles()));
    EXPECT_TRUE(QFileInfo::exists(profilesPath()));
    EXPECT_EQ(spy.count(), 0);

    auto renamed = model->profiles();
    // The identifier stays the same, so a different name alone is enough for the lists to count as
    // unequal.
    renamed[1].name = "Office";
    model->setProfiles(renamed);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(readProfiles().contains("Office"));
}

TEST_F(AppModelTest, ProfilesAreAddedAndDeletedButNeverTheLastOne)
{
    writeProfiles(kTwoProfiles);
    const auto model = makeModel();
    model->addProfile();
    model->addProfile();
    ASSERT_EQ(model->profiles().size(), 4);
    EXPECT_EQ(model->profiles()[2].name, "New Profile");
    EXPECT_EQ(model->profiles()[3].name, "New Profile");
    // Both new profiles carry the same name, which makes the identifier the one thing that tells
    // them apart.
    EXPECT_NE(model->profiles()[2].id, model->profiles()[3].id);
    // Without a trigger, a new profile starts with no display rule of its own. It gets the same
    // five widgets as the default Laptop profile.
    EXPECT_FALSE(model->profiles()[2].trigger);
    EXPECT_EQ(widgetsOf(model->profiles()[3]), QStringList({"clipboard", "weather", "disk", "cpu", "clock"}));
    EXPECT_TRUE(model->pinnedProfileID().isNull());

    // Deleted from the end, so that index 2 is still valid for the second call.
    model->deleteProfile(model->profiles()[3].id);
    model->deleteProfile(model->profiles()[2].id);
    model->deleteProfile(kModelDesk);
    ASSERT_EQ(model->profiles().size(), 1);
    // Created after the successful deletions, so it records just the refused one. That call must
    // leave the list, the signal count and the file as they were.
    QSignalSpy spy(model.get(), &AppModel::profilesChanged);
    model->deleteProfile(kModelLaptop);
    EXPECT_EQ(model->profiles().size(), 1);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(widgetsOnDisk().size(), 1);
}

TEST_F(AppModelTest, PinAndDisplaysPickTheActiveProfile)
{
    writeProfiles(kTwoProfiles);
    const auto model = makeModel();
    EXPECT_EQ(model->displays(), QList<DisplaySnapshot>{kBuiltin});
    EXPECT_EQ(model->activeProfile()->name, "Laptop");

    QSignalSpy displays(model.get(), &AppModel::displaysChanged);
    QSignalSpy active(model.get(), &AppModel::activeProfileChanged);
    // The second display brings in an external screen, so Laptop's "builtinOnly" no longer applies
    // and Desk's "external" does.
    fakes.displays().change({kBuiltin, kExternal});
    EXPECT_EQ(model->activeProfile()->name, "Desk");
    fakes.displays().change({}); // a moment without screens keeps the last ones
    fakes.displays().change({kBuiltin, kExternal}); // unchanged list
    // Three changes were reported but one counts: the empty list is ignored, and the last list
    // equals the one already held.
    EXPECT_EQ(displays.count(), 1);
    EXPECT_EQ(model->activeProfile()->name, "Desk");

    // The pin overrides the displays: Laptop becomes active although an external screen is
    // connected.
    model->setPinnedProfileID(kModelLaptop);
    model->setPinnedProfileID(kModelLaptop);
    EXPECT_EQ(model->activeProfile()->name, "Laptop");
    // One signal came from the new display and one from the first pin. Setting the same pin again
    // adds none.
    EXPECT_EQ(active.count(), 2);

    // Deleting the pinned profile clears the pin, and the displays decide again.
    model->addProfile();
    // The new profile is appended after Laptop and Desk, hence index 2.
    model->setPinnedProfileID(model->profiles()[2].id);
    EXPECT_EQ(model->activeProfile()->name, "New Profile");
    model->deleteProfile(model->profiles()[2].id);
    EXPECT_TRUE(model->pinnedProfileID().isNull());
    // The external screen is still connected, so without a pin the choice falls on Desk again.
    EXPECT_EQ(model->activeProfile()->name, "Desk");
    EXPECT_FALSE(readProfiles().contains("pinned"));
}

TEST_F(AppModelTest, EditModeIsAnnouncedOnlyOnChange)
{
    const auto model = makeModel();
    QSignalSpy spy(model.get(), &AppModel::isEditingDockChanged);
    // Editing is off to begin with, so this call changes nothing. Of the three calls just the
    // second switches the state, which gives a count of 1.
    model->setEditingDock(false);
    model->setEditingDock(true);
    model->setEditingDock(true);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(model->isEditingDock());
}

TEST_F(AppModelTest, FailedSavesAreLoggedAndTheChangeIsKept)
{
    // A file where our data folder should be: nothing can be saved below it.
    home.write(".local/share/Pellandrine", "in the way");
    // Starting up adds no log line here, since there is no profiles file to read and the defaults
    // are not saved. The single line checked below therefore belongs to the failed save.
    const auto model = makeModel();
    model->addProfile();
    // The two defaults and the new profile remain in memory; a failed save does not undo the
    // change.
    EXPECT_EQ(model->profiles().size(), 3);
    ASSERT_EQ(fakes.log().lines.size(), 1);
    EXPECT_TRUE(fakes.log().lines.first().startsWith("Pellandrine: cannot save profiles: "));
}

TEST_F(AppModelTest, LaunchAtLoginGoesToTheLoginItemAndLogsFailures)
{
    const auto model = makeModel();
    model->setLaunchAtLogin(true);
    // Set between the calls, so the first request succeeds and the second fails.
    fakes.loginItem().failure = "permission denied";
    model->setLaunchAtLogin(false);
    // The failed request is recorded too, and just once: the model passes it on and does not try
    // again.
    EXPECT_EQ(fakes.loginItem().requests, QList<bool>({true, false}));
    EXPECT_EQ(fakes.log().lines, QStringList{"Pellandrine: launch at login change failed: permission denied"});
}

} // namespace
