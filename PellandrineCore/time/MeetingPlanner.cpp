/*
 * Lines up the clocks of several zones over one day and finds the hours that suit them all.
 * sharedHours filters the rows of hourlySamples through isWorkingHour, ranges joins the surviving
 * indices into blocks, best picks one block and headline words it. No state is kept between calls.
 * The first zone decides which day is sampled and where index 0 lies, so the order of the zones
 * matters.
 */
#include "MeetingPlanner.h"

#include "NextWallTime.h"

#include <QtCore/QTime>

#include <algorithm>
#include <cmath>

namespace pellandrine {

QList<QList<double>> MeetingPlanner::hourlySamples(const QList<QTimeZone>& zones, const QDateTime& date)
{
    if (zones.isEmpty() || !date.isValid() || !zones.first().isValid())
        return {};
    // The date is read in the first zone's calendar: 23:30 UTC with a UTC+9 zone first samples the
    // following day.
    const std::optional<QDateTime> start = wallTimeOn(date.toTimeZone(zones.first()).date(), 0, 0, zones.first());
    if (!start)
        return {};
    QList<QList<double>> rows;
    for (int h = 0; h < 24; ++h) {
        const QDateTime instant = start->addSecs(qint64(h) * 3600);
        QList<double> row;
        for (const QTimeZone& zone : zones) {
            // A zone that cannot be read counts as 00:00, as a missing clock field does.
            const QTime local = zone.isValid() ? instant.toTimeZone(zone).time() : QTime(0, 0);
            // Offsets that are not whole hours stay visible: 05:30 becomes 5.5.
            row.append(local.hour() + local.minute() / 60.0);
        }
        rows.append(row);
    }
    return rows;
}

bool MeetingPlanner::isWorkingHour(double sample, double start, double end)
{
    // With end 17, sample 16 passes (16 + 1 = 17) and 16.5 fails. A window whose start is later
    // than its end, such as 22 to 6, matches nothing.
    return sample >= start && sample + 1 <= end;
}

QList<int> MeetingPlanner::sharedHours(const QList<QTimeZone>& zones, const QDateTime& date, double start, double end)
{
    const QList<QList<double>> rows = hourlySamples(zones, date);
    QList<int> hours;
    for (int h = 0; h < rows.size(); ++h) {
        if (std::all_of(rows[h].begin(), rows[h].end(), [&](double sample) { return isWorkingHour(sample, start, end); }))
            hours.append(h);
    }
    return hours;
}

QList<MeetingPlanner::Block> MeetingPlanner::ranges(QList<int> hours)
{
    std::sort(hours.begin(), hours.end());
    QList<Block> blocks;
    for (const int hour : hours) {
        // Needs the sorted order: 9 opens [9, 10), then 10 meets its upper bound and stretches it
        // to [9, 11).
        if (!blocks.isEmpty() && blocks.last().second == hour)
            blocks.last().second = hour + 1;
        else
            blocks.append({hour, hour + 1});
    }
    return blocks;
}

std::optional<MeetingPlanner::Block> MeetingPlanner::best(const QList<Block>& blocks)
{
    std::optional<Block> longest;
    for (const Block& block : blocks) {
        if (!longest || block.second - block.first > longest->second - longest->first)
            longest = block;
    }
    return longest;
}

QString MeetingPlanner::headline(const std::optional<Block>& block)
{
    if (!block)
        return QStringLiteral("No overlap");
    // An upper bound of 24 wraps, so {22, 24} ends in "00:00".
    const auto hour = [](int index) { return QStringLiteral("%1:00").arg(((index % 24) + 24) % 24, 2, 10, QLatin1Char('0')); };
    return hour(block->first) + QChar(0x2013) + hour(block->second);
}

QString MeetingPlanner::clockText(double time)
{
    // Beyond a few days either way the value is no clock time of ours; the clamp keeps the
    // integer conversion defined.
    const double bounded = std::isfinite(time) ? std::clamp(time, -1.0e6, 1.0e6) : 0.0;
    const qint64 minutes = std::llround(bounded * 60);
    // Division rounded down, so that the minute left over is never negative: -30 minutes gives
    // hour -1 and minute 30, which reads "23:30".
    const qint64 hours = minutes >= 0 ? minutes / 60 : -((-minutes + 59) / 60);
    const qint64 minute = minutes - hours * 60;
    const qint64 hour = ((hours % 24) + 24) % 24;
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

} // namespace pellandrine
