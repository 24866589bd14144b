#pragma once

#include <QtCore/QByteArrayView>
#include <QtCore/QDateTime>
#include <QtCore/QStringView>

#include <optional>

namespace pellandrine {

// Timestamps as the coding-agent tools write them: "2025-06-01T10:15:30.123Z" or
// "2025-06-01T10:15:30Z", or with a "+02:00" style offset instead of the "Z". Anything else
// (no time zone, a space for the "T", out-of-range fields) is not a date. Fractions finer than a
// millisecond are dropped.
namespace ISODate {

[[nodiscard]] std::optional<QDateTime> parse(QStringView text);
// The same over the raw bytes of a log, as milliseconds since 1970 UTC: the token scanner reads
// one timestamp per counted line and cannot afford a QDateTime for each.
[[nodiscard]] std::optional<qint64> parseMSecs(QByteArrayView text);

} // namespace ISODate

} // namespace pellandrine
