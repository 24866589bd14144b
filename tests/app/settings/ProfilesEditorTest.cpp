/*
 * Checks the editor for profiles against a real AppModel whose list is also read back from
 * profiles.json. The editor holds one selection by id; the detail, the trigger, the items and
 * remove() act on that profile. Adding, removing and changing items reach the model at once, while
 * a name waits until typing pauses, another profile is selected or flush() is called. When the
 * selected profile is gone, edits do nothing.
 */
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "settings/ProfilesEditor.h"
#include "dock/AppModel.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;
using pellandrine::DisplayContext;
using pellandrine::Profile;

namespace {

class ProfilesEditorTest : public ::testing::Test {
protected:
    // Members are made before this body runs, so `fakes` can already hand out its services. The
    // model has to exist before the editor that is given it, and is destroyed after it.
    ProfilesEditorTest()
    {
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        editor = std::make_unique<ProfilesEditor>(*model, fakes.scheduler());
    }

    [[nodiscard]] QJsonArray profilesOnDisk() const
    {
        QFile file(home.dataHome() + "/Pellandrine/profiles.json");
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).array() : QJsonArray();
    }
    // The stored name of profile `index`, "<none>" when the file holds no such profile.
    [[nodiscard]] QString nameOnDisk(qsizetype index) const
    {
        const QJsonArray profiles = profilesOnDisk();
        return index < profiles.size() ? profiles.at(index).toObject().value("name").toString() : "<none>";
    }
    // Gives the id in the form selection() uses. `index` must be within the list; it is not
    // checked here.
    [[nodiscard]] QString idOf(qsizetype index) const
    {
        return model->profiles()[index].id.toString(QUuid::WithoutBraces);
    }

    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<ProfilesEditor> editor;
};

TEST_F(ProfilesEditorTest, AddSelectsTheNewProfileAndRemoveFallsBackToTheFirst)
{
    ASSERT_EQ(model->profiles().size(), 2); // the default Laptop and Desk
    EXPECT_FALSE(editor->hasDetail());
    editor->appear();
    EXPECT_EQ(editor->selection(), idOf(0));

    editor->add();
    ASSERT_EQ(model->profiles().size(), 3);
    EXPECT_EQ(editor->selection(), idOf(2));
    EXPECT_EQ(editor->detailName(), "New Profile");
    EXPECT_EQ(editor->detailTrigger(), 2);
    QStringList widgets;
    for (const QVariant& item : editor->detailItems())
        widgets.append(item.toMap().value("widget").toString());
    EXPECT_EQ(widgets, QStringList({"clipboard", "weather", "disk", "cpu", "clock"}));
    // No flush and no clock step came before this, so add() itself saved the list.
    EXPECT_EQ(profilesOnDisk().size(), 3);

    editor->remove();
    EXPECT_EQ(model->profiles().size(), 2);
    EXPECT_EQ(editor->selection(), idOf(0));
    // This removes Laptop, the first profile; Desk moves up to index 0 and takes the selection.
    editor->remove();
    ASSERT_EQ(model->profiles().size(), 1);
    EXPECT_EQ(editor->selection(), idOf(0));
    // The last profile stays: the button is off and a call does nothing.
    EXPECT_FALSE(editor->canRemove());
    editor->remove();
    EXPECT_EQ(model->profiles().size(), 1);
}

TEST_F(ProfilesEditorTest, OpensOnTheProfileInUse)
{
    // The default Laptop (built-in display only) and Desk (an external display).
    const struct {
        const char* situation;
        QList<pellandrine::DisplaySnapshot> displays;
        std::optional<qsizetype> pinned;
        qsizetype opened;
    } cases[] = {
        {"built-in alone", {{"Built-in", true}}, std::nullopt, 0},
        {"an external display", {{"Built-in", true}, {"HDMI-1", false}}, std::nullopt, 1},
        {"pinned against the displays", {{"Built-in", true}}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        fakes.displays().change(c.displays);
        // A null id takes the pin away, so the displays decide again.
        model->setPinnedProfileID(c.pinned ? model->profiles()[*c.pinned].id : QUuid());
        // A new editor for each case, because one that already has a selection keeps it at the
        // next appear().
        ProfilesEditor opened(*model, fakes.scheduler());
        opened.appear();
        EXPECT_EQ(opened.selection(), idOf(c.opened));
        EXPECT_EQ(opened.detailName(), model->profiles()[c.opened].name);
        // A selection the user made stays when the pane comes back.
        opened.select(idOf(1 - c.opened));
        opened.appear();
        EXPECT_EQ(opened.selection(), idOf(1 - c.opened));
    }
}

TEST_F(ProfilesEditorTest, TheDetailFollowsItsProfileWhenTheListChangesElsewhere)
{
    editor->add();
    // Kept as an id because the index moves: the new profile goes from 2 to 1 when the first is
    // deleted.
    const QUuid shown = editor->selectedID();
    // Another window removes the first profile: the detail still shows the new one, which is now
    // second, and writes only to it.
    model->deleteProfile(model->profiles()[0].id);
    ASSERT_TRUE(editor->hasDetail());
    EXPECT_EQ(editor->detailName(), "New Profile");
    editor->setTrigger(1);
    editor->setName("Travel");
    editor->flush();
    ASSERT_EQ(model->profiles().size(), 2);
    EXPECT_EQ(model->profiles()[0].name, "Desk");
    EXPECT_EQ(model->profiles()[0].trigger, DisplayContext::external);
    EXPECT_EQ(model->profiles()[1].id, shown);
    EXPECT_EQ(model->profiles()[1].name, "Travel");
    EXPECT_EQ(model->profiles()[1].trigger, DisplayContext::external);

    // The shown profile itself goes: nothing is written to any other, and the pane says so.
    editor->setName("half typed");
    model->deleteProfile(shown);
    EXPECT_FALSE(editor->hasDetail());
    // Taken after the deletion and compared whole at the end. The item id used below belongs to a
    // profile that is still there, so it would be deleted if the editor looked beyond its own
    // selection. Moving the clock lets the waiting "half typed" come due.
    const QList<Profile> before = model->profiles();
    editor->setTrigger(0);
    editor->moveItem(0, 2);
    editor->deleteItem(before[0].items[0].id.toString());
    fakes.scheduler().advance(1s);
    EXPECT_EQ(model->profiles(), before);
}

TEST_F(ProfilesEditorTest, NamesAreWrittenOnceTypingPauses)
{
    editor->appear();
    QSignalSpy saves(model.get(), &AppModel::profilesChanged);
    for (const char* typed : {"L", "Lo", "Lon", "Long"}) {
        editor->setName(typed);
        fakes.scheduler().advance(100ms);
    }
    // Shown as typed at once, in the list and the detail, but not yet written.
    EXPECT_EQ(editor->detailName(), "Long");
    EXPECT_EQ(editor->names().value(idOf(0)).toString(), "Long");
    EXPECT_EQ(saves.count(), 0);
    EXPECT_NE(nameOnDisk(0), "Long");

    fakes.scheduler().advance(ProfilesEditor::nameWriteDelay);
    EXPECT_EQ(saves.count(), 1);
    EXPECT_EQ(nameOnDisk(0), "Long");

    // Choosing another profile, or closing the window, writes what waits at once.
    editor->setName("");
    // The empty name goes to profile 0, which was selected when it was typed, not to the one being
    // selected.
    editor->select(idOf(1));
    EXPECT_EQ(model->profiles()[0].name, "");
    const QString tenThousand(10'000, QLatin1Char('x'));
    editor->setName(tenThousand);
    editor->flush();
    EXPECT_EQ(nameOnDisk(1), tenThousand);
    // One save each for the pause, the selection and the flush.
    EXPECT_EQ(saves.count(), 3);
}

TEST_F(ProfilesEditorTest, EntriesMoveToTheirDestinationAndDelete)
{
    editor->add(); // clipboard, weather, disk, cpu, clock
    const auto widgets = [this] {
        QStringList names;
        for (const QVariant& item : editor->detailItems())
            names.append(item.toMap().value("widget").toString());
        return names;
    };
    // `destination` is a gap counted before the row is taken out. {0, 3} drops clipboard between
    // disk and cpu, where it ends up at index 2, and {1, 5} uses the gap after the last of five
    // rows. Gaps 2 and 3 both touch row 2, so neither moves it. The cases run on one list, so each
    // starts from the order the one before left.
    struct Case {
        int from;
        int destination;
        QStringList expected;
    };
    const QList<Case> cases{
        // The first row dropped below the third lands in third place.
        {0, 3, {"weather", "disk", "clipboard", "cpu", "clock"}},
        {4, 0, {"clock", "weather", "disk", "clipboard", "cpu"}},
        {1, 5, {"clock", "disk", "clipboard", "cpu", "weather"}},
        // Onto its own place, or out of range: nothing moves.
        {2, 2, {"clock", "disk", "clipboard", "cpu", "weather"}},
        {2, 3, {"clock", "disk", "clipboard", "cpu", "weather"}},
        {7, 0, {"clock", "disk", "clipboard", "cpu", "weather"}},
        {0, 9, {"clock", "disk", "clipboard", "cpu", "weather"}},
    };
    for (const Case& c : cases) {
        editor->moveItem(c.from, c.destination);
        EXPECT_EQ(widgets(), c.expected) << c.from << " to " << c.destination;
    }
    // Ids stay valid while the positions shift with every deletion.
    for (const QVariant& item : editor->detailItems())
        editor->deleteItem(item.toMap().value("id").toString());
    EXPECT_TRUE(widgets().isEmpty());
    const QJsonArray stored = profilesOnDisk();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_TRUE(stored.at(2).toObject().value("items").toArray().isEmpty());
}

TEST_F(ProfilesEditorTest, TheListKeepsItsIdsWhileNamesChange)
{
    for (int i = 0; i < 198; ++i)
        editor->add();
    ASSERT_EQ(editor->profileIDs().size(), 200);
    // Made after the adds, so that it counts what the rename sends. A changed name must not
    // announce a new id list.
    QSignalSpy ids(editor.get(), &ProfilesEditor::profileIDsChanged);
    editor->setName("Renamed");
    editor->flush();
    EXPECT_EQ(ids.count(), 0);
    // Text that is no id clears the selection instead of keeping the old one, and without a
    // selection nothing can be removed, even with 200 profiles left.
    editor->select("not an id");
    EXPECT_FALSE(editor->hasDetail());
    EXPECT_FALSE(editor->canRemove());
}

} // namespace
