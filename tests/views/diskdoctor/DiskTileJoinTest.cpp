/*
 * Checks that the disk tile's "to free" line follows the cleaner from before the first scan until
 * everything found has been moved to the Trash. The doctor and the tile never meet directly: the
 * doctor reports to the cleaner held by the widget context, and the tile reads from that same
 * context. Walk, analysis and Trash are fakes, while the cleaner, the doctor and the QML tile are
 * the real ones.
 */
#include "diskdoctor/DiskCleaner.h"
#include "diskdoctor/DiskDoctor.h"
#include "shell/WidgetContext.h"
#include "dock/AppModel.h"
#include "support/FakeDiskScan.h"
#include "support/FakePlatform.h"
#include "support/FakeTrash.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"
#include "system/SystemMonitor.h"

#include <PellandrineCore/disk/DiskFinding.h>

#include <QtQuick/QQuickItem>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;
using namespace quorvelle;

// The bar's disk tile on the real cleaner, after a home scan that Disk Doctor ran over a scripted
// walk and analysis, and after a move to the Trash.
class DiskTileJoinTest : public testing::Test {
protected:
    DiskTileJoinTest()
    {
        const Platform& p = fakes.platform;
        // The order of these steps is fixed: the context needs the model, and the cleaner must be
        // adopted before the doctor is made, because context->disk() is read right then.
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        context = std::make_unique<WidgetContext>(*model);
        fakes.systemCounters().setDisk(DiskSpace{245'107'000'000, 994'662'584'320});
        context->adoptSystem(std::make_unique<SystemMonitor>(fakes.systemCounters(), fakes.clock(), fakes.scheduler()));
        context->adoptDisk(std::make_unique<DiskCleaner>(DiskCleaner::Services{home.home(), trash.move()}));
        doctor = std::make_unique<DiskDoctor>(
            home.home(), context->disk(), nullptr,
            DiskDoctor::Services{.model = fakes.languageModel(),
                                 .clock = fakes.clock(),
                                 .scheduler = fakes.scheduler(),
                                 .dataHome = home.dataHome(),
                                 .openURL = {},
                                 .walk = scan.walk(),
                                 .analyze = scan.analyze(),
                                 .formatDate = {}});
    }

    pellandrine::CleanupItem cache(const QString& name, qint64 bytes)
    {
        // The file is really written to the temporary home so that there is something to move. It
        // holds one letter; the size that counts is the one stated in the item.
        return pellandrine::CleanupItem{home.write(".cache/" + name, "x"), name, bytes, std::nullopt, false, {}, false};
    }

    QQuickItem* host()
    {
        // The caller owns the returned item and has to destroy it before the context it shows.
        return harness.load(QStringLiteral("import QtQuick\nimport Quorvelle\nItem {\n"
                                           " required property WidgetContext context\n"
                                           " width: 140; height: 60\n"
                                           " WidgetEnvironment.widgetsActive: true\n"
                                           " WidgetView { objectName: \"tile\"; widget: \"disk\"; context: parent.context }\n}"),
                            {{"context", QVariant::fromValue(context.get())}});
    }

    static QString header(QQuickItem* item)
    {
        QQuickItem* found = itemNamed(item, QStringLiteral("header"));
        // The fallback differs from both "Disk" and the figures, so a tile without a header cannot
        // pass.
        return found ? found->property("title").toString() : QStringLiteral("<no header>");
    }

    TempHome home;
    FakePlatform fakes{home};
    FakeDiskScan scan;
    FakeTrash trash;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    std::unique_ptr<DiskDoctor> doctor;
    ViewHarness harness;
};

TEST_F(DiskTileJoinTest, TheToFreeLineFollowsTheCleaner)
{
    context->system()->start();
    // A disk total is awaited first, so the plain "Disk" below means that no scan has run, not
    // that no reading has come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return context->system()->diskTotalBytes() > 0; }, 20000));
    std::unique_ptr<QQuickItem> item(host());
    ASSERT_NE(item, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(header(item.get()), "Disk") << "no figure before the first home scan";

    const pellandrine::CleanupItem big = cache("big", 3'000'000'000);
    const pellandrine::CleanupItem small = cache("small", 400'000'000);
    scan.setFindings({{pellandrine::FindingRule::developerCaches, {big, small}, "Caches."}});
    doctor->scanHome();
    ASSERT_TRUE(scan.waitForWalks(1));
    auto root = std::make_shared<pellandrine::DiskItem>(home.home(), pellandrine::DiskItem::Kind::folder,
                                                        3'400'000'000, 2, QDateTime(QDate(2026, 1, 2), QTime(), Qt::UTC),
                                                        std::nullopt, std::vector<pellandrine::DiskItemPtr>{});
    scan.finish(0, pellandrine::DiskScanOutcome{pellandrine::DiskScanResult{root, {}}, false, {}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return doctor->phase() == DiskDoctor::Phase::done; }, 20000));
    // 3.0 GB + 0.4 GB = 3.4 GB.
    EXPECT_EQ(header(item.get()), "3.4 GB to free");
    EXPECT_FALSE(harness.render(item.get(), "tile-disk-to-free", QSize(140, 60)).isEmpty());

    // A move lowers the line by what moved.
    doctor->trashSelection({big});
    // The move ends through the event loop, and the report marks its end. 3.4 GB less the 3.0 GB
    // moved leaves 400 MB.
    ASSERT_TRUE(QTest::qWaitFor([&] { return doctor->hasReport(); }, 20000));
    EXPECT_EQ(header(item.get()), "400 MB to free");
    doctor->trashSelection({small});
    // The report of the first move may still be there, so it could not tell when the second is
    // over; the cleaner's own figure can.
    ASSERT_TRUE(QTest::qWaitFor([&] { return context->disk()->freeableBytes() == 0; }, 20000));
    // At zero the tile goes back to its plain title instead of showing an empty amount.
    EXPECT_EQ(header(item.get()), "Disk");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}
