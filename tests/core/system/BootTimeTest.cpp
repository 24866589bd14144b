/*
 * Checks that the boot time is taken from the btime line of a kernel statistics text, and that a
 * moment given by the caller stands in when there is no such line or no such file. The first test
 * hands texts straight to the parser; the second writes small files and reads them by path.
 */
#include <PellandrineCore/system/BootTime.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

TEST(BootTime, TheBtimeLineOfProcStat)
{
    const struct {
        const char* text;
        std::optional<qint64> seconds;
    } cases[] = {
        {"cpu  1 2 3\nintr 5 0\nctxt 99\nbtime 1765531800\nprocesses 12\n", 1765531800},
        {"btime 1765531800", 1765531800},
        {"cpu  1 2 3\nctxt 99\n", std::nullopt},
        {"btime\n", std::nullopt},
        {"btime -5\n", std::nullopt},
        {"btime 17655x\n", std::nullopt},
        {"btime 99999999999999999999\n", std::nullopt},
        // "btimex" is another counter, not the boot time.
        {"btimex 12\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BootTime::parse(c.text), c.seconds) << c.text;
}

TEST(BootTime, FallsBackToTheMomentOfFirstUse)
{
    QTemporaryDir temp;
    // Exactly one year after 1765531800, which is 2025-12-12 09:30 UTC, so the fallback can't be
    // mistaken for the time in the file.
    const QDateTime firstUse(QDate(2026, 12, 12), QTime(9, 30), QTimeZone::utc());
    QFile stat(temp.filePath("stat"));
    ASSERT_TRUE(stat.open(QIODevice::WriteOnly));
    stat.write("cpu  1 2 3\nbtime 1765531800\n");
    // Closing flushes the buffered text, which read needs since it opens the file by its path.
    stat.close();
    EXPECT_EQ(BootTime::read(stat.fileName(), firstUse), QDateTime::fromSecsSinceEpoch(1765531800, QTimeZone::utc()));

    QFile without(temp.filePath("without"));
    ASSERT_TRUE(without.open(QIODevice::WriteOnly));
    without.write("cpu  1 2 3\n");
    without.close();
    EXPECT_EQ(BootTime::read(without.fileName(), firstUse), firstUse);
    EXPECT_EQ(BootTime::read(temp.filePath("missing"), firstUse), firstUse);
    // The machine's own file names a moment in the past.
    EXPECT_LT(BootTime::read(QStringLiteral("/proc/stat"), firstUse), QDateTime::currentDateTimeUtc());
}

} // namespace
