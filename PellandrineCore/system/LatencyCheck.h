#pragma once

#include <QtCore/QObject>
#include <QtCore/QVariant>

#include <optional>

namespace pellandrine {

// One latency attempt: the time a TCP connection took to open, or nothing when it failed or timed
// out.
struct LatencyCheck {
    Q_GADGET
    // Undefined for a failed attempt.
    Q_PROPERTY(QVariant milliseconds READ millisecondsValue)
    Q_PROPERTY(bool succeeded READ succeeded)
public:
    std::optional<double> milliseconds;

    [[nodiscard]] QVariant millisecondsValue() const { return milliseconds ? QVariant(*milliseconds) : QVariant(); }
    [[nodiscard]] bool succeeded() const { return milliseconds.has_value(); }

    friend bool operator==(const LatencyCheck&, const LatencyCheck&) = default;
};

} // namespace pellandrine
