#pragma once

#include <QtCore/QByteArrayView>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// When the machine last started, from the kernel's "btime" line of /proc/stat.
namespace BootTime {

// The seconds since 1970 of the "btime" line of a /proc/stat text; none when the line is missing
// or its value is not a plain number.
[[nodiscard]] std::optional<qint64> parse(QByteArrayView procStat);
// The boot moment read from the file at `procStatPath`; `fallback` (the moment of first use) when
// the file cannot be read or names no boot time.
[[nodiscard]] QDateTime read(const QString& procStatPath, const QDateTime& fallback);

} // namespace BootTime

} // namespace pellandrine
