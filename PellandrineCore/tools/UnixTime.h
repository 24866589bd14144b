#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// A Unix timestamp in copied text.
namespace UnixTime {

// The trimmed text must be 9 to 13 ASCII digits: more than 11 are milliseconds, else seconds,
// and the seconds must lie from 1,000,000,000 to 4,102,444,800 (2001-09-09 to 2100-01-01 UTC)
// inclusive. The moment in UTC, or nothing.
[[nodiscard]] std::optional<QDateTime> parse(const QString& text);

} // namespace UnixTime

} // namespace pellandrine
