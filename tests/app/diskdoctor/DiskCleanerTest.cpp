/*
 * Moves files to the Trash through the fixture's cleaner and checks the freeable figure and the
 * order of announcements. The fixture's event log is shared with the helper, which adds its own
 * entry when the caller's callback runs, so one list shows who was told first.
 */
#include "DiskDoctorFixture.h"

using namespace testing_support;

class DiskCleanerTest : public DiskDoctorFixture {
protected:
    quorvelle::DiskCleaner::Report move(const QList<pellandrine::CleanupItem>& items)
    {
        // Stays empty until the callback runs, which tells a missing answer from a report that
        // moved nothing.
        std::optional<quorvelle::DiskCleaner::Report> report;
        cleaner->trashItems(items, cleaner.get(), [&](const quorvelle::DiskCleaner::Report& r) {
            events << "done";
            report = r;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return report.has_value(); }, 20000));
        return report.value_or(quorvelle::DiskCleaner::Report{});
    }
};

TEST_F(DiskCleanerTest, TheFigureStaysAbsentUntilAHomeScanAndNeverGoesBelowZero)
{
    const auto a = item(file("x/a"), 800);
    EXPECT_FALSE(cleaner->freeableBytesValue().isValid());
    move({a});
    EXPECT_FALSE(cleaner->freeableBytes());

    // More moved than the figure holds (the files changed since the scan): it stops at 0.
    const auto b = item(file("x/b"), 800);
    // 500 less the 800 moved would be -300. The result is a valid 0, unlike the invalid value
    // before a figure is set.
    cleaner->setFreeable(500, {b});
    move({b});
    EXPECT_EQ(cleaner->freeableBytes(), 0);
    EXPECT_EQ(cleaner->freeableBytesValue(), QVariant::fromValue<qint64>(0));
}

TEST_F(DiskCleanerTest, TheUserIsToldBeforeBuddyAndBothBeforeTheCaller)
{
    const auto a = item(file("x/a"), 1'000'000'000);
    const auto b = item(file("x/b"), 1'000'000'000);
    const quorvelle::DiskCleaner::Report report = move({a, b});
    EXPECT_EQ(report.moved.size(), 2);
    EXPECT_EQ(events, (QStringList{"finish:Moved " + pellandrine::ByteCount::format(2'000'000'000)
                                       + " to the Trash | To undo, restore them from the Trash.",
                                   "outcome:moved", "done"}));
    EXPECT_FALSE(QFileInfo::exists(a.url));

    // The log accumulates, so the first move's entries must go before the empty one.
    events.clear();
    EXPECT_TRUE(move({}).moved.isEmpty());
    EXPECT_EQ(events, (QStringList{"finish:Nothing was moved | The items are in use or protected.", "outcome:none",
                                   "done"}));
}
