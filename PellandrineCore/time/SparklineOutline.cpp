/*
 * Turns a series of values into drawing steps for a chart line or filled area, and picks the value
 * that stands at its top.
 */
#include "SparklineOutline.h"

#include <algorithm>

namespace pellandrine {

QList<SparklineOutline::Step> SparklineOutline::of(const QList<double>& values, double maximum, bool isArea,
                                                   const QRectF& rect)
{
    // Two values keep the divisor below above zero; the negated comparison also rejects a NaN
    // maximum.
    if (values.size() < 2 || !(maximum > 0))
        return {};
    const double step = rect.width() / double(values.size() - 1);
    const auto point = [&](qsizetype i) {
        return QPointF(rect.left() + step * double(i), rect.bottom() - rect.height() * std::min(values[i] / maximum, 1.0));
    };
    QList<Step> steps;
    // For n values: one move, n - 1 curves, one line and up to three closing steps, n + 4 in all.
    steps.reserve(values.size() + 4);
    steps.append({Step::move, point(0), {}});
    for (qsizetype k = 0; k + 1 < values.size(); ++k) {
        const QPointF here = point(k);
        const QPointF next = point(k + 1);
        // The first control point is the start itself, so that piece is straight; the line after
        // the loop covers the last half segment.
        steps.append({Step::quad, (here + next) / 2, here});
    }
    steps.append({Step::line, point(values.size() - 1), {}});
    if (isArea) {
        steps.append({Step::line, rect.bottomRight(), {}});
        steps.append({Step::line, rect.bottomLeft(), {}});
        steps.append({Step::close, {}, {}});
    }
    return steps;
}

double SparklineOutline::scale(const QList<QList<double>>& series, std::optional<double> maximum)
{
    if (maximum)
        return *maximum;
    // Starting at 1 keeps the scale above zero for empty or all-zero series.
    double largest = 1;
    for (const QList<double>& values : series)
        for (const double value : values)
            largest = std::max(largest, value);
    return largest;
}

} // namespace pellandrine
