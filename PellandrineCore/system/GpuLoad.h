#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QMap>

#include <optional>
#include <utility>

namespace pellandrine {

// The graphics processor's load from the kernel's DRM drivers, NVIDIA's management library and
// Intel's performance counters.
namespace GpuLoad {

// One engine's busy counter read at one moment, with the clock it is measured against: the
// nanoseconds it has been busy and the monotonic clock (i915), or the GPU ticks it was active and
// the ticks that passed (xe), each since some start.
struct EngineSample {
    quint64 busy = 0;
    quint64 clock = 0;
    friend bool operator==(const EngineSample&, const EngineSample&) = default;
};

// The busiest card's fraction 0…1 from the texts of /sys/class/drm/card*/device/gpu_busy_percent
// (a whole percentage each). A text that is not a number from 0 to 100 is a failed reading and adds
// nothing; nothing when no text was one (no driver that reports its load: the tile says so).
[[nodiscard]] std::optional<double> busiest(const QList<QByteArray>& busyPercentTexts);

// The busiest card's fraction from utilisation percentages; a card that gave none, or one over 100
// (a failed reading), adds nothing, and nothing when none did.
[[nodiscard]] std::optional<double> busiestPercent(const QList<std::optional<quint32>>& percents);

// The busiest engine's fraction between two readings of the same engines (paired by position):
// the busy time it gained over the time that passed, capped at 1. An engine missing from either
// reading, or whose clock did not move forward, adds nothing; a counter that went back (a reset)
// counts as idle. Nothing when no engine could be measured.
[[nodiscard]] std::optional<double> busiestEngine(const QList<std::optional<EngineSample>>& before,
                                                  const QList<std::optional<EngineSample>>& after);

// The configuration of a performance-monitoring event from the text of its sysfs events file, in
// the form the i915 driver writes ("config=0x3000\n"); nothing for any other form.
[[nodiscard]] std::optional<quint64> perfEventConfig(QByteArrayView text);

// The configuration of an event whose events file names fields of the PMU's format folder (the xe
// driver's "event=0x02"), with `parameters` set too (its gt, engine_class and engine_instance):
// each field is placed where its format file says ("config:20-27", or "config:5" for one bit);
// "config" itself is the whole value. Values are hexadecimal with 0x, or decimal. Nothing for a
// field without a format, a value wider than its field, or any other form.
[[nodiscard]] std::optional<quint64> perfEventConfig(QByteArrayView text, const QMap<QByteArray, QByteArray>& formats,
                                                     const QList<std::pair<QByteArray, quint64>>& parameters);

} // namespace GpuLoad

} // namespace pellandrine
