#include "dock/DockEntries.h"
#include "dock/DockViewState.h"

#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "dock/AppModel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;

namespace {

const QString kClock = "a0000000-0000-4000-8000-000000000001";
const QString kUnknown = "a0000000-0000-4000-8000-000000000002";
const QString kWeather = "a0000000-0000-4000-8000-000000000003";
const QString kCpu = "a0000000-0000-4000-8000-000000000004";

// Clock, then an entry naming a kind this version does not know (it draws nothing), then weather
// and cpu.
const QByteArray kViewStateProfiles = R"([
  {"id": "11111111-1111-4111-8111-111111111111", "name": "Laptop", "items": [
    {"id": "a0000000-0000-4000-8000-000000000001", "widget": "clock"},
    {"id": "a0000000-0000-4000-8000-000000000002", "widget": "sundial"},
    {"id": "a0000000-0000-4000-8000-000000000003", "widget": "weather"},
    {"id": "a0000000-0000-4000-8000-000000000004", "widget": "cpu"}]}
])";

class DockViewStateTest : public testing::Test {
protected:
    DockViewStateTest()
    {
        profilesPath = home.write(".local/share/Pellandrine/profiles.json", kViewStateProfiles);
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        entries = std::make_unique<DockEntries>(*model);
        state.setEntries(entries.get());
        // The three drawn entries, 60, 80 and 60 wide, 8 apart.
        state.setFrames({{kClock, QRectF(0, 0, 60, 56)}, {kWeather, QRectF(68, 0, 80, 56)},
                         {kCpu, QRectF(156, 0, 60, 56)}});
    }

    [[nodiscard]] QStringList widgets() const
    {
        QStringList list;
        const auto profile = model->activeProfile();
        for (const auto& item : profile->items)
            list << item.widget.value_or(QString());
        return list;
    }
    // Lays the drawn entries out 60 points wide, 8 apart, as the bar would after a change.
    void layOut()
    {
        QVariantMap frames;
        double x = 0;
        for (const auto& item : entries->items()) {
            frames.insert(item.id.toString(QUuid::WithoutBraces), QRectF(x, 0, 60, 56));
            x += 68;
        }
        state.setFrames(frames);
    }
    [[nodiscard]] QByteArray fileBytes() const
    {
        QFile file(profilesPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempHome home;
    FakePlatform fakes{home};
    QString profilesPath;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<DockEntries> entries;
    DockViewState state;
};

TEST_F(DockViewStateTest, ReorderCountsOnlyDrawnEntriesPastAnUnknownOne)
{
    // Weather is the second drawn entry, though the third in the profile. Dragged 100 points on,
    // past cpu's centre (186 < 108 + 100), it lands after cpu.
    state.dragChanged(kWeather, QPointF(100, 0));
    EXPECT_EQ(state.dragID(), kWeather);
    EXPECT_EQ(state.drag()->startIndex, 1);
    EXPECT_EQ(state.drag()->targetIndex, 2);
    EXPECT_EQ(state.shifts().value(kCpu).toDouble(), -88);
    EXPECT_EQ(state.shifts().value(kClock).toDouble(), 0);

    QSignalSpy committed(&state, &DockViewState::moveCommitted);
    state.dragEnded();
    EXPECT_EQ(widgets(), (QStringList{"clock", "sundial", "cpu", "weather"}));
    EXPECT_EQ(committed.size(), 1);
    EXPECT_TRUE(state.dragID().isEmpty());
    // Drawn where it was let go (100), less the one slot it passed (60 + 8).
    EXPECT_EQ(state.settlingID(), kWeather);
    EXPECT_EQ(state.settlingOffset(), QPointF(32, 0));
    EXPECT_FALSE(state.animatesLayout());
    QCoreApplication::processEvents();
    EXPECT_TRUE(state.settlingID().isEmpty());
    EXPECT_TRUE(state.animatesLayout());
    EXPECT_TRUE(fileBytes().indexOf("cpu") < fileBytes().indexOf("weather"));

    // Cpu, now the second drawn entry, dragged back before clock: it lands first, and the unknown
    // entry keeps its place after clock.
    state.setFrames({{kClock, QRectF(0, 0, 60, 56)}, {kCpu, QRectF(68, 0, 60, 56)},
                     {kWeather, QRectF(136, 0, 80, 56)}});
    state.dragChanged(kCpu, QPointF(-80, 0));
    EXPECT_EQ(state.drag()->startIndex, 1);
    EXPECT_EQ(state.drag()->targetIndex, 0);
    state.dragEnded();
    EXPECT_EQ(widgets(), (QStringList{"cpu", "clock", "sundial", "weather"}));
}

TEST_F(DockViewStateTest, ASmallDragPutsTheEntryBackWhereItWas)
{
    state.dragChanged(kCpu, QPointF(-20, -10));
    EXPECT_EQ(state.drag()->targetIndex, 2);
    state.dragEnded();
    EXPECT_EQ(widgets(), (QStringList{"clock", "sundial", "weather", "cpu"}));
    EXPECT_EQ(state.settlingOffset(), QPointF(-20, -10));
    QCoreApplication::processEvents();
}

TEST_F(DockViewStateTest, DraggingOffTheBarRemovesOnRelease)
{
    state.dragChanged(kWeather, QPointF(0, -65));
    EXPECT_TRUE(state.isRemoving());
    EXPECT_EQ(state.extraLength(), -88);
    EXPECT_EQ(state.shifts().value(kClock).toDouble(), 44);
    EXPECT_EQ(state.shifts().value(kCpu).toDouble(), -44);
    state.dragEnded();
    EXPECT_EQ(widgets(), (QStringList{"clock", "sundial", "cpu"}));
    EXPECT_FALSE(state.isRemoving());
    EXPECT_FALSE(fileBytes().contains("weather"));

    // Back within 64 points before the release: nothing is removed.
    state.dragChanged(kCpu, QPointF(0, -70));
    state.dragChanged(kCpu, QPointF(0, -64));
    EXPECT_FALSE(state.isRemoving());
    state.dragEnded();
    QCoreApplication::processEvents();
    EXPECT_EQ(widgets(), (QStringList{"clock", "sundial", "cpu"}));
}

TEST_F(DockViewStateTest, ADropLandsAtTheGapCountingDrawnEntries)
{
    ASSERT_TRUE(state.validateDrop("widget:date"));
    state.dropEntered();
    // Between weather (centre 108) and cpu (centre 186): position 2 among the drawn entries.
    state.dropUpdated(QPointF(150, 20));
    EXPECT_EQ(state.dropIndex(), 2);
    EXPECT_EQ(state.extraLength(), 58);
    EXPECT_EQ(state.shifts().value(kWeather).toDouble(), -29);
    EXPECT_EQ(state.shifts().value(kCpu).toDouble(), 29);

    EXPECT_TRUE(state.performDrop("widget:date"));
    EXPECT_EQ(widgets(), (QStringList{"clock", "sundial", "weather", "date", "cpu"}));
    EXPECT_EQ(state.dropIndex(), -1);
    // Late reports of the same drag do not open the gap again.
    state.dropUpdated(QPointF(10, 20));
    EXPECT_EQ(state.dropIndex(), -1);

    // A new drag past the last entry appends; a kind the profile holds is refused and changes nothing.
    layOut();
    state.dropEntered();
    state.dropUpdated(QPointF(900, 20));
    EXPECT_TRUE(state.performDrop("widget:battery"));
    EXPECT_EQ(widgets().last(), "battery");
    state.dropEntered();
    state.dropUpdated(QPointF(0, 20));
    const QByteArray held = fileBytes();
    EXPECT_FALSE(state.validateDrop("widget:clock"));
    EXPECT_FALSE(state.performDrop("widget:clock"));
    EXPECT_EQ(widgets().count("clock"), 1);
    EXPECT_EQ(fileBytes(), held);
}

TEST_F(DockViewStateTest, ADropWhoseTextIsGoneAddsWhatTheDragCarriedIn)
{
    // Another program that has finished its drag no longer answers: the drop reads no text.
    ASSERT_TRUE(state.validateDrop("widget:date"));
    state.dropEntered("widget:date");
    state.dropUpdated(QPointF(900, 20));
    EXPECT_TRUE(state.performDrop(""));
    EXPECT_EQ(widgets().last(), "date");
    // A drag that came in without a payload adds nothing.
    state.dropEntered();
    EXPECT_FALSE(state.performDrop(""));
    EXPECT_EQ(widgets().count("date"), 1);
}

TEST_F(DockViewStateTest, DropsNamingNoKindAreRefusedAndTheFileIsNotTouched)
{
    const QByteArray before = fileBytes();
    const QDateTime modified = QFileInfo(profilesPath).lastModified();
    QSignalSpy profiles(model.get(), &AppModel::profilesChanged);
    const QString refused[] = {"widget:" + QString(10000, 'x'), "widget:sundial", "weather", "widget: clock", ""};
    for (const QString& text : refused) {
        // Refused while it hovers already: no gap opens for it.
        EXPECT_FALSE(state.validateDrop(text)) << text.left(20).toStdString();
        state.dropEntered();
        state.dropUpdated(QPointF(150, 20));
        EXPECT_FALSE(state.performDrop(text)) << text.left(20).toStdString();
        EXPECT_EQ(state.dropIndex(), -1);
    }
    EXPECT_EQ(profiles.size(), 0);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(QFileInfo(profilesPath).lastModified(), modified);
    EXPECT_EQ(widgets(), (QStringList{"clock", "sundial", "weather", "cpu"}));
}

TEST_F(DockViewStateTest, WithoutAProfileDropsAreRefused)
{
    model->setProfiles({});
    EXPECT_FALSE(state.validateDrop("widget:date"));
    state.dropUpdated(QPointF(150, 20));
    EXPECT_EQ(state.dropIndex(), -1);
    EXPECT_FALSE(state.performDrop("widget:date"));
}

TEST_F(DockViewStateTest, AChangedListClosesAnOpenGap)
{
    state.dropEntered();
    state.dropUpdated(QPointF(150, 20));
    ASSERT_EQ(state.dropIndex(), 2);
    model->addWidget("date", model->activeProfile()->id);
    EXPECT_EQ(state.dropIndex(), -1);
}

// Catalogue kinds whose tile draws nothing (no frame is published for them) take no position,
// wherever they stand: a drag that passes nothing leaves the order alone, and a drop lands between
// the drawn entries it was let go between.
struct UndrawnCase {
    const char* name;
    QStringList kinds;
    // The drawn kinds, each 60 points wide and 8 apart, in order.
    QStringList drawn;
    // The kind dragged, and how far along the bar.
    QString dragged;
    double along;
    QStringList afterDrag;
    // Where a dropped "date" lands when let go at this point along the bar.
    double dropAt;
    QStringList afterDrop;
};

const UndrawnCase kUndrawnCases[] = {
    { "a kind without a tile first", { "screenshot", "nextEvent", "clock" }, { "nextEvent", "clock" }, "clock", -20,
        { "screenshot", "nextEvent", "clock" }, 64, { "screenshot", "nextEvent", "date", "clock" } },
    { "a kind without a tile between", { "nextEvent", "emoji", "clock" }, { "nextEvent", "clock" }, "clock", -20,
        { "nextEvent", "emoji", "clock" }, 64, { "nextEvent", "emoji", "date", "clock" } },
    { "two of them, the drag passing one drawn entry", { "buddy", "nextEvent", "screenshot", "clock" },
        { "nextEvent", "clock" }, "clock", -70, { "buddy", "clock", "nextEvent", "screenshot" }, 200,
        { "buddy", "clock", "nextEvent", "screenshot", "date" } },
    { "an unknown kind and a kind without a tile", { "sundial", "clock", "translate", "cpu" }, { "clock", "cpu" },
        "clock", 20, { "sundial", "clock", "translate", "cpu" }, 10, { "sundial", "date", "clock", "translate", "cpu" } },
};

TEST_F(DockViewStateTest, EntriesThatDrawNothingTakeNoPosition)
{
    for (const UndrawnCase& row : kUndrawnCases) {
        SCOPED_TRACE(row.name);
        pellandrine::Profile profile = *model->activeProfile();
        profile.items.clear();
        for (const QString& kind : row.kinds)
            profile.items.append(pellandrine::DockItem::makeWidget(kind));
        model->setProfiles({ profile });
        const auto idOf = [&](const QString& kind) {
            const pellandrine::Profile active = *model->activeProfile();
            for (const auto& item : active.items)
                if (item.widget == kind)
                    return item.id.toString(QUuid::WithoutBraces);
            return QString();
        };
        QVariantMap frames;
        for (int i = 0; i < row.drawn.size(); ++i)
            frames.insert(idOf(row.drawn[i]), QRectF(68.0 * i, 0, 60, 56));
        state.setFrames(frames);

        state.dragChanged(idOf(row.dragged), QPointF(row.along, 0));
        state.dragEnded();
        QCoreApplication::processEvents();
        EXPECT_EQ(widgets(), row.afterDrag);

        // Laid out again in the order the drag left.
        frames.clear();
        int position = 0;
        for (const QString& kind : widgets())
            if (row.drawn.contains(kind))
                frames.insert(idOf(kind), QRectF(68.0 * position++, 0, 60, 56));
        state.setFrames(frames);
        state.dropEntered();
        state.dropUpdated(QPointF(row.dropAt, 20));
        EXPECT_TRUE(state.performDrop("widget:date"));
        EXPECT_EQ(widgets(), row.afterDrop);
    }
}

} // namespace
