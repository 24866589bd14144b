#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// Dates in our files are "YYYY-MM-DDTHH:MM:SSZ": UTC, whole seconds. Reading is strict so that a
// file written by something else fails loudly instead of shifting times silently.
namespace JsonDate {

[[nodiscard]] QString encode(const QDateTime& date);
[[nodiscard]] std::optional<QDateTime> decode(const QString& text);

} // namespace JsonDate

} // namespace pellandrine
