/*
 * Builds the bars, total and scale of a week's focus chart, and an example history to fill one
 * with. make() goes over the days twice, because a bar's height needs the scale that only the
 * whole week settles. sample() writes its entries under the day keys FocusStats::week() looks up,
 * so its result can be passed to make() as a history.
 */
#include "FocusWeekChart.h"

#include "DayKey.h"
#include "WeekStart.h"

#include <QtCore/QDate>

#include <algorithm>
#include <array>
#include <limits>

namespace pellandrine {

FocusWeekChart FocusWeekChart::make(const FocusStats::History& history, const QDateTime& date, const QTimeZone& zone,
                                    Qt::DayOfWeek firstDay)
{
    FocusWeekChart chart;
    if (!date.isValid())
        return chart;
    const QDate today = date.toTimeZone(zone).date();
    const QList<FocusStats::Day> days = FocusStats::week(history, date, zone, firstDay);
    for (const FocusStats::Day& day : days) {
        const qint64 count = std::max<qint64>(0, day.count);
        chart.scale = std::max(chart.scale, count);
        // The builtin stores the wrapped sum even when it reports overflow, so the limit has to
        // replace it.
        if (__builtin_add_overflow(chart.total, count, &chart.total))
            chart.total = std::numeric_limits<qint64>::max();
    }
    for (const FocusStats::Day& day : days) {
        Bar bar;
        bar.date = day.date;
        bar.count = std::max<qint64>(0, day.count);
        bar.isToday = day.date.toTimeZone(zone).date() == today;
        // The scale starts at 4, so this never divides by zero. At that scale 1 session gives 1 ×
        // 26 / 4 = 6.5 points.
        bar.height = std::max(double(bar.count) * kFullHeight / double(chart.scale), kStubHeight);
        bar.tone = bar.count == 0 ? Tone::empty : bar.isToday ? Tone::today : Tone::other;
        chart.bars.append(bar);
    }
    return chart;
}

FocusStats::History FocusWeekChart::sample(const QDateTime& date, const QTimeZone& zone, Qt::DayOfWeek firstDay)
{
    static constexpr std::array<qint64, 7> counts = {4, 6, 3, 5, 2, 1, 0};
    FocusStats::History history;
    if (!date.isValid())
        return history;
    const QDate today = date.toTimeZone(zone).date();
    const QList<QDate> days = weekDays(today, firstDay);
    for (qsizetype i = 0; i < days.size() && days[i] <= today; ++i) {
        const QDateTime start = days[i].startOfDay(zone);
        if (start.isValid())
            history.insert(dayKey(start, zone), counts[size_t(i)]);
    }
    return history;
}

} // namespace pellandrine
