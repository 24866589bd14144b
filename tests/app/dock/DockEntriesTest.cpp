/*
 * Checks the list model that feeds the bar its tiles from the active profile. It shows a row for
 * an entry only if its kind is known and no earlier entry has that kind, so the rows can be fewer
 * than the profile's entries. Changes go into the application model and come back as single row
 * insertions, removals and moves rather than a reset, which lets a view keep the tiles that stay.
 * Rows are recognised by entry id, also across a change of profile.
 */
#include "dock/DockEntries.h"

#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "dock/AppModel.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;

namespace {

// The same ids as in the JSON below; the two have to stay in step.
const QUuid kLaptop("11111111-1111-4111-8111-111111111111");
const QUuid kDesk("22222222-2222-4222-8222-222222222222");

// The laptop profile: clock, an entry naming no kind, weather, cpu; the desk profile: clock (the
// same entry id as on the laptop, to show identity is per entry), battery.
const QByteArray kProfiles = R"([
  {"id": "11111111-1111-4111-8111-111111111111", "name": "Laptop", "trigger": "builtinOnly", "items": [
    {"id": "a0000000-0000-4000-8000-000000000001", "widget": "clock"},
    {"id": "a0000000-0000-4000-8000-000000000002", "widget": "sundial"},
    {"id": "a0000000-0000-4000-8000-000000000003", "widget": "weather"},
    {"id": "a0000000-0000-4000-8000-000000000004", "widget": "cpu"}]},
  {"id": "22222222-2222-4222-8222-222222222222", "name": "Desk", "trigger": "external", "items": [
    {"id": "a0000000-0000-4000-8000-000000000001", "widget": "clock"},
    {"id": "b0000000-0000-4000-8000-000000000002", "widget": "battery"}]}
])";

// Starts each test with both profiles on disk and the laptop profile active, with the row model
// already attached to the application model.
class DockEntriesTest : public testing::Test {
protected:
    DockEntriesTest()
    {
        // Written before the application model is made, since that is when it takes up the stored
        // profiles.
        home.write(".local/share/Pellandrine/profiles.json", kProfiles);
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services { *p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem });
        entries = std::make_unique<DockEntries>(*model);
    }

    // Reads the kinds in row order through the model's role, as a view would.
    [[nodiscard]] QStringList widgets() const
    {
        QStringList list;
        for (int row = 0; row < entries->rowCount(); ++row)
            list << entries->data(entries->index(row), DockEntries::WidgetRole).toString();
        return list;
    }
    [[nodiscard]] QString idAt(int row) const
    {
        return entries->data(entries->index(row), DockEntries::ItemIDRole).toString();
    }

    // The order of these members matters: the fakes are built on the home, and destruction runs
    // backwards, so the entries go before the model they refer to, and the model before the
    // platform's services.
    TempHome home;
    FakePlatform fakes { home };
    std::unique_ptr<AppModel> model;
    std::unique_ptr<DockEntries> entries;
};

TEST_F(DockEntriesTest, ShowsOnlyTheActiveProfilesCatalogueKinds)
{
    // The sundial is the entry naming no kind, so four entries give three rows.
    EXPECT_EQ(widgets(), (QStringList { "clock", "weather", "cpu" }));
    EXPECT_EQ(idAt(0), "a0000000-0000-4000-8000-000000000001");
    EXPECT_EQ(entries->count(), 3);
    // The entry naming no kind stays in the profile.
    EXPECT_EQ(model->activeProfile()->items.size(), 4);
}

// A hand-made profile of thousands of entries draws each kind once, the first of its entries;
// the others stay in the profile, and removing the drawn one brings the next of its kind.
TEST_F(DockEntriesTest, EachKindIsDrawnOnceHoweverManyEntriesNameIt)
{
    QList<pellandrine::DockItem> items;
    // Even indexes are clocks and odd ones cpus, so items 0 and 1 are the two drawn.
    for (int i = 0; i < 2000; ++i)
        items.append(pellandrine::DockItem::makeWidget(i % 2 ? QStringLiteral("cpu") : QStringLiteral("clock")));
    QList<pellandrine::Profile> profiles = model->profiles();
    profiles[0].items = items;
    model->setProfiles(profiles);
    EXPECT_EQ(widgets(), (QStringList { "clock", "cpu" }));
    EXPECT_EQ(idAt(0), items[0].id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(model->activeProfile()->items.size(), 2000);

    entries->remove(idAt(0));
    // With item 0 gone, the first clock is item 2, which comes after the cpu at item 1, so the two
    // tiles change places.
    EXPECT_EQ(widgets(), (QStringList { "cpu", "clock" }));
    EXPECT_EQ(idAt(1), items[2].id.toString(QUuid::WithoutBraces));
}

TEST_F(DockEntriesTest, ChangesArriveAsRowsInsertedRemovedAndMoved)
{
    QSignalSpy inserted(entries.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(entries.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(entries.get(), &QAbstractItemModel::rowsMoved);
    QSignalSpy reset(entries.get(), &QAbstractItemModel::modelReset);
    QSignalSpy count(entries.get(), &DockEntries::countChanged);

    // The last argument is the entry to insert before: the date goes in front of the weather, at
    // row 1.
    model->addWidget("date", kLaptop, QUuid("a0000000-0000-4000-8000-000000000003"));
    EXPECT_EQ(widgets(), (QStringList { "clock", "date", "weather", "cpu" }));
    ASSERT_EQ(inserted.size(), 1);
    // Argument 1 of the rows signals is the first row affected; argument 0 is the parent.
    EXPECT_EQ(inserted[0][1].toInt(), 1);

    model->moveItem(QUuid("a0000000-0000-4000-8000-000000000004"), QUuid("a0000000-0000-4000-8000-000000000001"),
        kLaptop);
    EXPECT_EQ(widgets(), (QStringList { "cpu", "clock", "date", "weather" }));
    // Reported as a move, not as a removal and an insertion: the counts at the end would show
    // those.
    EXPECT_EQ(moved.size(), 1);

    model->removeItem(QUuid("a0000000-0000-4000-8000-000000000001"), kLaptop);
    EXPECT_EQ(widgets(), (QStringList { "cpu", "date", "weather" }));
    ASSERT_EQ(removed.size(), 1);
    // The clock was at row 0 until the cpu moved in front of it.
    EXPECT_EQ(removed[0][1].toInt(), 1);

    // An entry the bar does not draw changes no row.
    model->removeItem(QUuid("a0000000-0000-4000-8000-000000000002"), kLaptop);
    // Still one insertion, one removal and one move, all from the steps above.
    EXPECT_EQ(inserted.size() + removed.size() + moved.size(), 3);
    EXPECT_EQ(reset.size(), 0);
    // The insertion and the removal change the count; the move does not.
    EXPECT_EQ(count.size(), 2);
}

TEST_F(DockEntriesTest, AnotherProfileKeepsTheEntriesBothHold)
{
    QSignalSpy removed(entries.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(entries.get(), &QAbstractItemModel::rowsInserted);
    // Pinning makes the desk profile active. Its clock has the same entry id as the laptop's, so
    // that row survives the switch.
    model->setPinnedProfileID(kDesk);
    EXPECT_EQ(widgets(), (QStringList { "clock", "battery" }));
    EXPECT_EQ(idAt(0), "a0000000-0000-4000-8000-000000000001");
    // Two signals although the two rows are adjacent: they are removed one at a time.
    EXPECT_EQ(removed.size(), 2); // weather, cpu
    EXPECT_EQ(inserted.size(), 1); // battery
}

TEST_F(DockEntriesTest, RemoveTakesTheEntryOutOfTheActiveProfile)
{
    entries->remove("a0000000-0000-4000-8000-000000000003");
    EXPECT_EQ(widgets(), (QStringList { "clock", "cpu" }));
    // The entry is gone from the stored profile as well, not just hidden from the bar.
    EXPECT_FALSE(model->profiles().first().containsWidget("weather"));
    // Nonsense changes nothing.
    entries->remove("not an id");
    EXPECT_EQ(widgets(), (QStringList { "clock", "cpu" }));
}

TEST_F(DockEntriesTest, EditModeFollowsTheModel)
{
    QSignalSpy editing(entries.get(), &DockEntries::isEditingChanged);
    EXPECT_FALSE(entries->isEditing());
    // Set on the application model, not on the entries, which pass the change on with one signal
    // of their own.
    model->setEditingDock(true);
    EXPECT_TRUE(entries->isEditing());
    EXPECT_EQ(editing.size(), 1);
}

} // namespace
