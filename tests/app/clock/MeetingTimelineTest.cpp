#include "clock/MeetingCities.h"
#include "clock/MeetingTimeline.h"

#include "support/TestDates.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using quorvelle::MeetingCities;
using quorvelle::MeetingTimeline;
using testing_support::utc;

namespace {

using CellState = MeetingTimeline::CellState;

QList<int> meetingTimelineHoursIn(const MeetingTimeline::Row& row, CellState state)
{
    QList<int> hours;
    for (int hour = 0; hour < row.cells.size(); ++hour) {
        if (row.cells[hour].state == state)
            hours.append(hour);
    }
    return hours;
}

} // namespace

TEST(MeetingTimelineTest, SharedHoursCellsAndTheSummary)
{
    // Thursday 15 January 2026, 12:00 UTC: winter on both sides of the Atlantic.
    const QDateTime now = utc(2026, 1, 15, 12, 0);
    // The local city is named "Here (...)": the names are looked up, whatever zone runs the test.
    const QString berlin = MeetingCities::city("Europe/Berlin").name;
    const QString london = MeetingCities::city("Europe/London").name;
    struct Case {
        const char* name;
        QStringList ids;
        QList<int> shared;
        // The working hours of the second row that are not shared.
        QList<int> secondWorking;
        int currentHour;
        QString headline;
        QString detail;
        // A cell of the second row and its tooltip.
        int tipHour;
        QString tooltip;
    };
    const Case cases[] = {
        {"Berlin and New York", {"Europe/Berlin", "America/New_York"}, {15, 16}, {17, 18, 19, 20, 21, 22}, 13,
         "Best time: 15:00\u201317:00 in " + berlin, "09:00\u201311:00 in New York", 15, "09:00 in New York"},
        // New York's working hours fall in Tokyo's night: its 10:00 to 16:00 of the day before, and 9:00.
        {"Tokyo and New York share nothing", {"Asia/Tokyo", "America/New_York"}, {}, {0, 1, 2, 3, 4, 5, 6, 23}, 21,
         "No working hours in common", "Working hours are 9:00 to 17:00 in each city.", 23, "09:00 in New York"},
        // Mumbai is 5.5 h ahead of London: its hour from 16:30 would end at 17:30, so London's 11 is
        // not shared.
        {"a half-hour offset", {"Europe/London", "Asia/Kolkata"}, {9, 10}, {4, 5, 6, 7, 8}, 12,
         "Best time: 09:00\u201311:00 in " + london, "14:30\u201316:30 in Mumbai", 11, "16:30 in Mumbai"},
        // A zone that is no listed city is named by its identifier.
        {"an unlisted zone", {"Europe/Berlin", "Africa/Cairo"}, {9, 10, 11, 12, 13, 14, 15}, {8}, 13,
         "Best time: 09:00\u201316:00 in " + berlin, "10:00\u201317:00 in Africa/Cairo", 16, "17:00 in Africa/Cairo"},
    };
    for (const Case& c : cases) {
        const MeetingTimeline timeline = MeetingTimeline::make(c.ids, now);
        ASSERT_EQ(timeline.rows.size(), c.ids.size()) << c.name;
        for (const MeetingTimeline::Row& row : timeline.rows) {
            ASSERT_EQ(row.cells.size(), 24) << c.name;
            EXPECT_EQ(meetingTimelineHoursIn(row, CellState::shared), c.shared) << c.name;
        }
        EXPECT_EQ(meetingTimelineHoursIn(timeline.rows[1], CellState::working), c.secondWorking) << c.name;
        EXPECT_EQ(timeline.currentHour, c.currentHour) << c.name;
        EXPECT_EQ(timeline.headline, c.headline) << c.name;
        EXPECT_EQ(timeline.detail, c.detail) << c.name;
        EXPECT_EQ(timeline.rows[1].cells[c.tipHour].tooltip, c.tooltip) << c.name;
    }
    EXPECT_EQ(MeetingTimeline::make({"Europe/Berlin", "Africa/Cairo"}, now).rows[1].city.label, "CAI");
}

TEST(MeetingTimelineTest, RepeatedThreeAndNoZones)
{
    const QDateTime now = utc(2026, 1, 15, 12, 0);
    // The same city twice: two rows, all of its working hours shared.
    const MeetingTimeline twice = MeetingTimeline::make({"Asia/Tokyo", "Asia/Tokyo"}, now);
    ASSERT_EQ(twice.rows.size(), 2);
    EXPECT_EQ(meetingTimelineHoursIn(twice.rows[0], CellState::shared), QList<int>({9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(twice.detail, "09:00\u201317:00 in Tokyo");

    // Three cities: the others' ranges joined in order.
    const MeetingTimeline three = MeetingTimeline::make({"Europe/London", "Europe/Paris", "America/New_York"}, now);
    EXPECT_EQ(three.headline, "Best time: 14:00\u201316:00 in " + MeetingCities::city("Europe/London").name);
    EXPECT_EQ(three.detail, "15:00\u201317:00 in Paris, 09:00\u201311:00 in New York");

    // Nothing valid: no rows and the rule of working hours; no crash.
    const MeetingTimeline none = MeetingTimeline::make({"Mars/Base", ""}, now);
    EXPECT_TRUE(none.rows.isEmpty());
    EXPECT_EQ(none.headline, "No working hours in common");
    EXPECT_EQ(none.currentHour, -1);
}

TEST(MeetingTimelineTest, AChoiceInARowReplacesAddsOrRemoves)
{
    const QStringList two{"Europe/Berlin", "America/New_York"};
    const QStringList three{"Europe/Berlin", "America/New_York", "Asia/Tokyo"};
    struct Case {
        const char* name;
        QStringList ids;
        int index;
        QString identifier;
        QStringList expected;
    };
    const Case cases[] = {
        {"a third city is added", two, 2, "Asia/Tokyo", three},
        {"None removes the third", three, 2, "", two},
        {"the first is replaced", two, 0, "Europe/Paris", {"Europe/Paris", "America/New_York"}},
        {"a city may stand twice", two, 1, "Europe/Berlin", {"Europe/Berlin", "Europe/Berlin"}},
        {"None on an empty row", two, 2, "", two},
        {"a row past the third", three, 3, "Europe/Paris", three},
        {"a negative row", three, -1, "Europe/Paris", three},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeetingCities::choose(c.ids, c.index, c.identifier), c.expected) << c.name;
}
