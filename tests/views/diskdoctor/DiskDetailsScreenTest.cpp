#include "diskdoctor/DiskDoctor.h"
#include "diskdoctor/Sunburst.h"
#include "support/FakeDiskScan.h"
#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <PellandrineCore/disk/DiskItem.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

using namespace testing_support;
using namespace quorvelle;
using pellandrine::DiskItem;
using pellandrine::DiskItemPtr;

namespace {

DiskItemPtr detailsFile(const QString& path, qint64 size)
{
    return std::make_shared<DiskItem>(path, DiskItem::Kind::file, size, 1, DiskItem::distantPast(), std::nullopt,
                                      std::vector<DiskItemPtr>{});
}

DiskItemPtr detailsFolder(const QString& path, std::vector<DiskItemPtr> children)
{
    qint64 size = 0;
    qint64 count = 0;
    for (const DiskItemPtr& child : children) {
        size += child->size;
        count += child->fileCount;
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const DiskItemPtr& a, const DiskItemPtr& b) { return a->size > b->size; });
    return std::make_shared<DiskItem>(path, DiskItem::Kind::folder, size, count, DiskItem::distantPast(),
                                      std::nullopt, std::move(children));
}

} // namespace

// The details screen over a model whose scan is finished with a small tree built here.
class DiskDetailsScreenTest : public testing::Test {
protected:
    DiskDetailsScreenTest()
    {
        doctor = std::make_unique<DiskDoctor>(home.home(), nullptr, nullptr,
                                              DiskDoctor::Services{.model = fakes.languageModel(),
                                                                   .clock = fakes.clock(),
                                                                   .scheduler = fakes.scheduler(),
                                                                   .dataHome = home.dataHome(),
                                                                   .openURL = {},
                                                                   .walk = scan.walk(),
                                                                   .analyze = scan.analyze(),
                                                                   .formatDate = {}});
    }

    // Home: Projects (Code (app 4 files, lib), notes), Videos (one big movie), a fold node and a
    // 1,234-file folder; with names long and right to left.
    static DiskItemPtr fixture(const QString& root)
    {
        std::vector<DiskItemPtr> app;
        for (int i = 0; i < 4; ++i)
            app.push_back(detailsFile(root + "/Projects/Code/app/part" + QString::number(i), 150'000'000));
        std::vector<DiskItemPtr> many;
        for (int i = 0; i < 1234; ++i)
            many.push_back(detailsFile(root + "/Mail/m" + QString::number(i), 100'000));
        return detailsFolder(
            root,
            {detailsFolder(root + "/Projects",
                           {detailsFolder(root + "/Projects/Code",
                                          {detailsFolder(root + "/Projects/Code/app", std::move(app)),
                                           detailsFile(root + "/Projects/Code/lib.a", 300'000'000)}),
                            detailsFile(root + "/Projects/notes.txt", 200'000'000)}),
             detailsFolder(root + "/Videos", {detailsFile(root + "/Videos/" + QString(500, QChar('v')) + ".mov",
                                                          700'000'000)}),
             std::make_shared<DiskItem>(root, DiskItem::Kind::smallItems, 90'000'000, 40, DiskItem::distantPast(),
                                        std::nullopt, std::vector<DiskItemPtr>{}),
             detailsFile(root + QStringLiteral("/\u05de\u05e1\u05de\u05da.pdf"), 60'000'000),
             detailsFolder(root + "/Mail", std::move(many))});
    }

    void finishScan(const DiskItemPtr& root)
    {
        doctor->start(root->url, QStringLiteral("Home"));
        ASSERT_TRUE(scan.waitForWalks(1));
        scan.finish(0, pellandrine::DiskScanOutcome{pellandrine::DiskScanResult{root, {}}, false, {}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return doctor->phase() == DiskDoctor::Phase::done; }, 20000));
    }

    QQuickItem* screen(QSize size = QSize(1180, 740))
    {
        // Built apart: the screen at sizes of its own; the window's Loader makes it in DiskDoctorViewTest.
        QQuickItem* item = harness.load(QStringLiteral("DiskDetailsScreen"), {{"doctor", QVariant::fromValue(doctor.get())}});
        if (item) {
            item->setSize(size);
            window = harness.render(item, QStringLiteral("disk-details-first-look"), size).isEmpty()
                ? nullptr
                : item->window();
        }
        return item;
    }

    Sunburst* chart(QQuickItem* item) { return qobject_cast<Sunburst*>(itemNamed(item, QStringLiteral("sunburst"))); }

    // A point of the chart at `turn` of the circle, in the middle of `ring`, in window coordinates.
    static QPoint onRing(Sunburst* chart, double turn, double ring)
    {
        const double radius = std::min(chart->width(), chart->height()) * 0.5;
        const double hole = radius * 0.3;
        const double d = hole + (radius - hole) * 0.25 * (ring + 0.5);
        const double angle = turn * 2 * std::numbers::pi;
        return chart->mapToScene(QPointF(chart->width() / 2 + d * std::sin(angle), chart->height() / 2 - d * std::cos(angle)))
            .toPoint();
    }

    static bool settle(Sunburst* chart)
    {
        return QTest::qWaitFor([&] { return !chart->isMoving(); }, 20000);
    }

    TempHome home;
    FakePlatform fakes{home};
    FakeDiskScan scan;
    std::unique_ptr<DiskDoctor> doctor;
    ViewHarness harness;
    QQuickWindow* window = nullptr;
};

TEST_F(DiskDetailsScreenTest, ColumnsHeaderAndBreadcrumbThreeDeep)
{
    const DiskItemPtr root = fixture(home.home());
    finishScan(root);
    QQuickItem* item = screen();
    ASSERT_NE(item, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(REQUIRED(itemNamed(item, "suggestionsSlot"))->width(), 360);
    EXPECT_EQ(REQUIRED(itemNamed(item, "itemsColumn"))->width(), 300);
    EXPECT_EQ(REQUIRED(itemNamed(item, "explorerColumn"))->width(), 1180 - 360 - 300 - 2);
    EXPECT_EQ(REQUIRED(itemNamed(item, "detailsHeader"))->height(), 44);
    EXPECT_EQ(textOfChild(item, "sourceTitle"), "Home");

    // Down to Projects/Code through the model; the breadcrumb follows, the last crumb in its capsule.
    const DiskItemPtr projects = root->children[0];
    ASSERT_EQ(projects->name, "Projects");
    doctor->open(projects);
    doctor->open(projects->children[0]);
    ASSERT_EQ(doctor->pathDepth(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemsNamed(item, "crumb").size() == 3; }, 20000));
    // The new last crumb springs in; the picture is taken once it has arrived.
    QQuickItem* last = itemsNamed(item, "crumb").last()->parentItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(last->opacity(), 1.0); }, 20000));
    EXPECT_EQ(textOfChild(item, "largestTitle"), "Largest in Code");
    // The fixture's folders carry the unknown date: the ask card tells the size alone, not an age
    // counted from year one.
    EXPECT_EQ(textOfChild(item, "facts"), "900 MB");
    ASSERT_TRUE(settle(chart(item)));
    EXPECT_FALSE(harness.grab("disk-details-breadcrumb-three-deep").isEmpty());

    // The first crumb goes back to the root in one step and clears the picked item.
    QQuickItem* first = itemsNamed(item, "crumb").first();
    QTest::mouseClick(window, Qt::LeftButton, {}, first->mapToScene(QPointF(first->width() / 2, 12)).toPoint());
    EXPECT_EQ(doctor->pathDepth(), 1);
    EXPECT_EQ(doctor->picked(), nullptr);
    EXPECT_EQ(textOfChild(item, "largestTitle"), "Largest in Home");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DiskDetailsScreenTest, HoverEmphasisesOneArcAndWritesOnlyChanges)
{
    const DiskItemPtr root = fixture(home.home());
    finishScan(root);
    QQuickItem* item = screen();
    ASSERT_NE(window, nullptr) << harness.messages().join('\n').toStdString();
    Sunburst* sunburst = chart(item);
    ASSERT_NE(sunburst, nullptr);
    ASSERT_GT(sunburst->arcCount(), 5);
    QSignalSpy writes(doctor.get(), &DiskDoctor::hoveredIDChanged);

    // Projects holds the first 1.1 GB of 2.0734 GB: its child Code starts at twelve o'clock on ring 1.
    const QString code = home.home() + "/Projects/Code";
    QTest::mouseMove(window, onRing(sunburst, 0.01, 1));
    QTest::mouseMove(window, onRing(sunburst, 0.05, 1));
    QTest::mouseMove(window, onRing(sunburst, 0.10, 1));
    ASSERT_EQ(doctor->hoveredID(), code);
    EXPECT_EQ(writes.size(), 1) << "moving within one arc writes once";
    ASSERT_TRUE(settle(sunburst));
    EXPECT_NEAR(sunburst->arcLook(code)["emphasis"].toDouble(), 1, 1e-9);
    EXPECT_NEAR(sunburst->arcLook(code + "/app")["opacity"].toDouble(), 1, 1e-9) << "inside the emphasised arc";
    EXPECT_NEAR(sunburst->arcLook(home.home() + "/Projects")["opacity"].toDouble(), 0.4, 1e-9) << "its parent";
    EXPECT_NEAR(sunburst->arcLook(home.home() + "/Videos")["opacity"].toDouble(), 0.4, 1e-9);
    EXPECT_EQ(textOfChild(item, "labelName"), "Code");
    EXPECT_FALSE(harness.grab("disk-details-hover-ring1").isEmpty());

    // The hovered row is the same item's: hovering a row emphasises its arc, too.
    // Into the hole: nothing; the pointer leaving the window mid-hover leaves nothing emphasised.
    QTest::mouseMove(window, sunburst->mapToScene(QPointF(sunburst->width() / 2, sunburst->height() / 2)).toPoint());
    EXPECT_FALSE(doctor->hoveredID().has_value());
    EXPECT_EQ(writes.size(), 2);
    QTest::mouseMove(window, onRing(sunburst, 0.6, 0));
    ASSERT_TRUE(doctor->hoveredID().has_value());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window, &leave);
    EXPECT_FALSE(doctor->hoveredID().has_value());
    ASSERT_TRUE(settle(sunburst));
    for (const QString& id : {code, home.home() + "/Projects", home.home() + "/Videos"}) {
        EXPECT_NEAR(sunburst->arcLook(id)["opacity"].toDouble(), 1, 1e-9) << id.toStdString();
        EXPECT_NEAR(sunburst->arcLook(id)["emphasis"].toDouble(), 0, 1e-9) << id.toStdString();
    }
    EXPECT_EQ(textOfChild(item, "labelName"), root->name);
    EXPECT_EQ(textOfChild(item, "labelFiles"), "1,282 files");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DiskDetailsScreenTest, ClicksDrillInPickAndGoUpEvenMidAnimation)
{
    const DiskItemPtr root = fixture(home.home());
    finishScan(root);
    QQuickItem* item = screen();
    ASSERT_NE(window, nullptr) << harness.messages().join('\n').toStdString();
    Sunburst* sunburst = chart(item);
    const QString projects = home.home() + "/Projects";

    // A file's arc picks it and keeps the path; a folder's arc drills in and picks it.
    const double videosTurn = (1100.0 + 350.0) / 2073.4;
    QTest::mouseClick(window, Qt::LeftButton, {}, onRing(sunburst, videosTurn, 1));
    EXPECT_EQ(doctor->pathDepth(), 1);
    ASSERT_NE(doctor->picked(), nullptr);
    EXPECT_TRUE(doctor->picked()->name.endsWith(".mov"));
    QTest::mouseClick(window, Qt::LeftButton, {}, onRing(sunburst, 0.1, 0));
    EXPECT_EQ(doctor->pathDepth(), 2);
    EXPECT_EQ(doctor->picked()->id, projects);

    // Again into Code while the first move still runs, then up twice through the hole.
    ASSERT_TRUE(sunburst->isMoving());
    QTest::mouseClick(window, Qt::LeftButton, {}, onRing(sunburst, 0.1, 0));
    EXPECT_EQ(doctor->pathDepth(), 3);
    const QPoint hole = sunburst->mapToScene(QPointF(sunburst->width() / 2, sunburst->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, {}, hole);
    EXPECT_EQ(doctor->pathDepth(), 2);
    EXPECT_EQ(doctor->picked(), nullptr);
    ASSERT_TRUE(settle(sunburst));
    EXPECT_FALSE(harness.grab("disk-details-drilled-one-level").isEmpty());
    // Settled on Projects: Code's arc spans its share of the whole turn on ring 0, nothing of the
    // root's ring is left.
    const QVariantMap codeLook = sunburst->arcLook(projects + "/Code");
    EXPECT_NEAR(codeLook["start"].toDouble(), 0, 1e-9);
    EXPECT_NEAR(codeLook["end"].toDouble(), 900.0 / 1100.0, 1e-9);
    EXPECT_NEAR(codeLook["ring"].toDouble(), 0, 1e-9);
    EXPECT_TRUE(sunburst->arcLook(home.home() + "/Videos").isEmpty());
    EXPECT_TRUE(sunburst->arcLook(projects).isEmpty());
    QTest::mouseClick(window, Qt::LeftButton, {}, hole);
    EXPECT_EQ(doctor->pathDepth(), 1);
    QTest::mouseClick(window, Qt::LeftButton, {}, hole);
    EXPECT_EQ(doctor->pathDepth(), 1) << "nothing above the root";
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DiskDetailsScreenTest, ItemsColumnRowsShareBarsAndTints)
{
    std::vector<DiskItemPtr> children;
    // One child holds half; 74 more share the rest but for one of 0 bytes.
    children.push_back(detailsFile(home.home() + "/half", 740'000'000));
    children.push_back(detailsFile(home.home() + "/" + QString(500, QChar('n')) + ".iso", 20'000'000));
    for (int i = 0; i < 72; ++i)
        children.push_back(detailsFile(home.home() + "/f" + QString::number(i), 10'000'000));
    children.push_back(detailsFile(home.home() + "/empty", 0));
    const DiskItemPtr root = detailsFolder(home.home(), std::move(children));
    ASSERT_EQ(root->size, 1'480'000'000);
    finishScan(root);
    QQuickItem* item = screen(QSize(1180, 1400));
    ASSERT_NE(window, nullptr) << harness.messages().join('\n').toStdString();

    const QList<QQuickItem*> rows = itemsNamed(item, "rowName");
    ASSERT_EQ(rows.size(), 60) << "the 60 largest of 75";
    const QList<QQuickItem*> bars = itemsNamed(item, "shareBar");
    const QList<QQuickItem*> tracks = itemsNamed(item, "shareTrack");
    ASSERT_EQ(bars.size(), 60);
    EXPECT_NEAR(bars[0]->width(), tracks[0]->width() / 2, 0.5);
    EXPECT_EQ(bars[59]->width(), 3) << "a tiny share still shows";
    // The ninth row is blue again.
    EXPECT_EQ(bars[8]->property("color").value<QColor>(), bars[0]->property("color").value<QColor>());
    EXPECT_NE(bars[1]->property("color").value<QColor>(), bars[0]->property("color").value<QColor>());
    // A 500-character name stays on one line, shortened.
    EXPECT_TRUE(rows[1]->property("truncated").toBool());
    EXPECT_LE(rows[1]->height(), 20);

    // A row's hover is the model's hovered id; its click picks a file without drilling.
    QQuickItem* second = rows[1];
    QTest::mouseMove(window, second->mapToScene(QPointF(10, 5)).toPoint());
    EXPECT_EQ(doctor->hoveredID(), root->children[1]->id);
    QTest::mouseClick(window, Qt::LeftButton, {}, second->mapToScene(QPointF(10, 5)).toPoint());
    EXPECT_EQ(doctor->pathDepth(), 1);
    ASSERT_NE(doctor->picked(), nullptr);
    EXPECT_EQ(doctor->picked()->id, root->children[1]->id);
    // The columns' slide ends before the picture.
    QTest::qWait(400);
    EXPECT_FALSE(harness.grab("disk-details-items-column").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}
