#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

#include <optional>
#include <utility>

namespace pellandrine {

// Which hours of a day are working time in every one of a few time zones. Hour index h (0 to 23)
// is the instant h × 3600 s after the start of the day, in the first zone, that holds the date:
// fixed steps, so on a day the first zone changes its clocks the last index lies in the next day
// or one clock hour gets no index.
struct MeetingPlanner {
    // Half-open [lower, upper) of hour indices.
    using Block = std::pair<int, int>;

    // 24 rows, each the local clock times (hour + minute / 60) of the zones in order; empty
    // without zones.
    [[nodiscard]] static QList<QList<double>> hourlySamples(const QList<QTimeZone>& zones, const QDateTime& date);
    // The whole hour from `sample` lies within [start, end].
    [[nodiscard]] static bool isWorkingHour(double sample, double start, double end);
    // The ascending hour indices at which every zone is in working time.
    [[nodiscard]] static QList<int> sharedHours(const QList<QTimeZone>& zones, const QDateTime& date, double start,
                                                double end);
    // The runs of consecutive indices, ascending: {14, 9, 10, 11} gives [9, 12) and [14, 15).
    [[nodiscard]] static QList<Block> ranges(QList<int> hours);
    // The longest block, the earliest among equals; none without blocks.
    [[nodiscard]] static std::optional<Block> best(const QList<Block>& blocks);
    // "09:00–17:00" for a block, "No overlap" for none.
    [[nodiscard]] static QString headline(const std::optional<Block>& block);
    // A local clock time (hour + minute / 60) as "HH:MM", rounded to the nearest minute and taken
    // round the clock: 14.5 gives "14:30", 24.5 gives "00:30".
    [[nodiscard]] static QString clockText(double time);
};

} // namespace pellandrine
