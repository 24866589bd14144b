/*
 * Builds the meeting planner's drawing data from zone identifiers and a moment. make() keeps the
 * valid zones, samples each city's clock for the 24 hours, finds the hours that are working time
 * everywhere, and from these fills the cells and the summary text. Zones, cities and the columns
 * of the sample table share one index, so they must stay in step. toMap() then turns the finished
 * value into plain maps and lists for a view.
 */
#include "MeetingTimeline.h"

#include <PellandrineCore/time/MeetingPlanner.h>

#include <QtCore/QTimeZone>
#include <QtCore/QVariantList>

#include <algorithm>
#include <cmath>

namespace quorvelle {

namespace {

// These bounds decide both the shared hours and the single cells. The detail texts below, and
// TimeTileFigures::meetingPlanner(), spell out 9 and 17 themselves, so a change here has to be
// made there too.
constexpr double kMeetingTimelineWorkStart = 9;
constexpr double kMeetingTimelineWorkEnd = 17;

QString meetingTimelineTooltip(double time, const QString& name)
{
    // Whole hour, and the minutes cut (not rounded): 9.5 is 09:30.
    const double bounded = std::isfinite(time) ? std::clamp(time, 0.0, 48.0) : 0.0;
    const int hour = int(bounded);
    // Minutes since midnight, then the rest of the hour: 5.75 gives 345, so 45. A time that is not
    // finite shows as 00:00.
    const int minute = int(bounded * 60) % 60;
    return QStringLiteral("%1:%2 in %3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(name);
}

QString meetingTimelineStateName(MeetingTimeline::CellState state)
{
    switch (state) {
    case MeetingTimeline::CellState::shared:
        return QStringLiteral("shared");
    case MeetingTimeline::CellState::working:
        return QStringLiteral("working");
    case MeetingTimeline::CellState::idle:
        break;
    }
    // Reached by idle and by a value outside the enumeration, so a view gets one of the three
    // names in each case.
    return QStringLiteral("idle");
}

} // namespace

MeetingTimeline MeetingTimeline::make(const QStringList& ids, const QDateTime& now)
{
    using pellandrine::MeetingPlanner;
    MeetingTimeline timeline;
    QList<QTimeZone> zones;
    QList<MeetingCities::City> cities;
    for (const QString& id : ids) {
        // An empty identifier would give the system's zone.
        if (id.isEmpty())
            continue;
        QTimeZone zone(id.toUtf8());
        if (!zone.isValid())
            continue;
        zones.append(zone);
        // Appended together with the zone, so that a skipped identifier cannot shift the names
        // against the table's columns.
        cities.append(MeetingCities::city(id));
    }
    const QList<QList<double>> table = MeetingPlanner::hourlySamples(zones, now);
    // The code below indexes 24 table rows and takes the first zone, so it must not run without
    // them. The result then has no rows and a current hour of -1.
    if (zones.isEmpty() || table.size() != 24) {
        timeline.headline = QStringLiteral("No working hours in common");
        timeline.detail = QStringLiteral("Working hours are 9:00 to 17:00 in each city.");
        return timeline;
    }

    QList<int> shared;
    for (int hour = 0; hour < 24; ++hour) {
        bool everywhere = true;
        for (const double time : table[hour])
            everywhere = everywhere && MeetingPlanner::isWorkingHour(time, kMeetingTimelineWorkStart, kMeetingTimelineWorkEnd);
        if (everywhere)
            shared.append(hour);
    }

    for (qsizetype z = 0; z < zones.size(); ++z) {
        Row row{cities[z], {}};
        for (int hour = 0; hour < 24; ++hour) {
            const double time = table[hour].value(z);
            CellState state = CellState::idle;
            // Shared is tested first: a shared hour is also a working hour in this city, and the
            // other order would never mark it as shared.
            if (shared.contains(hour))
                state = CellState::shared;
            else if (MeetingPlanner::isWorkingHour(time, kMeetingTimelineWorkStart, kMeetingTimelineWorkEnd))
                state = CellState::working;
            row.cells.append({time, state, meetingTimelineTooltip(time, cities[z].name)});
        }
        timeline.rows.append(row);
    }
    timeline.currentHour = now.toTimeZone(zones.first()).time().hour();

    const std::optional<MeetingPlanner::Block> best = MeetingPlanner::best(MeetingPlanner::ranges(shared));
    // A single city can have a best block too, but there is nobody to meet, so it gets the text
    // for no common hours.
    if (best && zones.size() >= 2) {
        timeline.headline = QStringLiteral("Best time: %1 in %2").arg(MeetingPlanner::headline(best), cities.first().name);
        QStringList others;
        for (qsizetype z = 1; z < zones.size(); ++z) {
            const double from = table[best->first][z];
            // The block's end is exclusive, so the last hour inside it is second - 1, and 1 is
            // added for its end. For Berlin and New York six hours apart, the block 15 to 17 reads
            // rows 15 and 16, which hold 9 and 10, and gives 9 to 11.
            const double to = table[best->second - 1][z] + 1;
            others.append(MeetingPlanner::clockText(from) + QChar(0x2013) + MeetingPlanner::clockText(to)
                          + QStringLiteral(" in ") + cities[z].name);
        }
        timeline.detail = others.join(QStringLiteral(", "));
    } else {
        timeline.headline = QStringLiteral("No working hours in common");
        timeline.detail = QStringLiteral("Working hours are 9:00 to 17:00 in each city.");
    }
    return timeline;
}

QVariantMap MeetingTimeline::toMap() const
{
    // A cell's number and a city's identifier stay behind: the view gets the finished tooltip and
    // the state by name.
    QVariantList rowValues;
    for (const Row& row : rows) {
        QVariantList cellValues;
        for (const Cell& cell : row.cells)
            cellValues.append(QVariantMap{{QStringLiteral("state"), meetingTimelineStateName(cell.state)},
                                          {QStringLiteral("tooltip"), cell.tooltip}});
        rowValues.append(QVariantMap{{QStringLiteral("label"), row.city.label},
                                     {QStringLiteral("name"), row.city.name},
                                     {QStringLiteral("cells"), cellValues}});
    }
    return {{QStringLiteral("rows"), rowValues},
            {QStringLiteral("currentHour"), currentHour},
            {QStringLiteral("headline"), headline},
            {QStringLiteral("detail"), detail}};
}

} // namespace quorvelle
