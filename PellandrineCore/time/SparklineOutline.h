#pragma once

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <optional>

namespace pellandrine {

// The outline of a small line chart: values from left to right across a rectangle, the maximum at
// the top edge, smoothed by passing through the midpoint of each pair of neighbours with the points
// themselves as control points. The area variant closes the line along the bottom edge.
struct SparklineOutline {
    struct Step {
        enum Kind { move, quad, line, close };
        Kind kind = move;
        QPointF to;
        // Only for `quad`.
        QPointF control;

        friend bool operator==(const Step&, const Step&) = default;
    };

    // Empty with fewer than 2 values or a maximum not above 0. Values above the maximum are drawn at
    // the top edge; a negative one falls below the bottom edge.
    [[nodiscard]] static QList<Step> of(const QList<double>& values, double maximum, bool isArea, const QRectF& rect);

    // The top of a chart's scale: the given maximum as it is, otherwise the largest value of all
    // series, at least 1.
    [[nodiscard]] static double scale(const QList<QList<double>>& series, std::optional<double> maximum);
};

} // namespace pellandrine
