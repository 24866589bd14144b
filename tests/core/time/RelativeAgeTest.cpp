/*
 * Checks the wording of a moment's age against a fixed now, from seconds to years, with a future
 * moment read as "now".
 */
#include <PellandrineCore/time/RelativeAge.h>

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

const QDateTime kAgeNow(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());

TEST(RelativeAge, InWords)
{
    const struct {
        // Subtracted from the fixed now, so -30 lies ahead of it. Units round down: 150 seconds
        // are 2 minutes, and 20 days are 2 weeks.
        qint64 seconds;
        const char* expected;
    } cases[] = {
        { 0, "now" }, { 1, "1 second ago" }, { 45, "45 seconds ago" }, { 60, "1 minute ago" },
        { 150, "2 minutes ago" }, { 3600, "1 hour ago" }, { 7200 + 59, "2 hours ago" }, { 86400, "yesterday" },
        { 3 * 86400, "3 days ago" }, { 7 * 86400, "last week" }, { 20 * 86400, "2 weeks ago" },
        { 40 * 86400, "last month" }, { 100 * 86400, "3 months ago" }, { 400 * 86400, "last year" },
        { -30, "now" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(relativeAge(kAgeNow.addSecs(-c.seconds), kAgeNow), c.expected) << c.seconds;
}

} // namespace
