#pragma once

#include <QtCore/QString>

namespace pellandrine {

// Tells texts that should not linger in the history: one-time codes, service tokens and keys,
// JSON Web Tokens, private keys and card numbers. The patterns are compiled once, on first use.
namespace SensitiveText {

// True when the trimmed text is a 6 to 8 digit code, contains one of the known secret forms, or
// is a card number.
[[nodiscard]] bool isSensitive(const QString& text);

// True when the text is only numeric characters (any script), spaces and hyphen-minus, holds 13
// to 19 digits, and those pass the Luhn check.
[[nodiscard]] bool isCardNumber(const QString& text);

} // namespace SensitiveText

} // namespace pellandrine
