#pragma once

#include <QtCore/QStringView>

#include <optional>

namespace pellandrine {

// The one rule by which the tools read a number typed or pasted as text: an optional "+" or "-",
// ASCII digits with at most one "." (at least one digit, so "5." and ".5" count), then an optional
// exponent ("e" or "E", an optional sign, digits). Nothing else: no white space, no "inf", "nan"
// or "infinity", no hexadecimal form, no digits of other scripts, no thousands separator. A value
// that does not fit in a double (1e400) is no number either, so callers never meet infinity or
// not-a-number. The conversion is locale-independent.
namespace DecimalNumber {

[[nodiscard]] std::optional<double> parse(QStringView text);

} // namespace DecimalNumber

} // namespace pellandrine
