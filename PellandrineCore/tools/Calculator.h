#pragma once

#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The one-line arithmetic of the calculator tile and panel: + - − * × / ÷, a right-associative
// "^", a leading sign, a postfix "%" (divides by 100), parentheses, and numbers of ASCII digits
// with "." or "," as the decimal point. No functions, constants, exponent notation or implicit
// product. Every failure is the same answer: no value.
namespace Calculator {

// The expression is typed and kept in the settings, so a pasted wall of "(((" or "---" must not
// run the recursive descent out of stack: beyond this nesting, or this many characters, there is
// no value.
inline constexpr int kMaximumDepth = 256;
inline constexpr qsizetype kMaximumLength = 10'000;

// The value, or nothing when the text (white space removed) is empty, does not follow the grammar,
// has characters left over, divides by zero or gives a value that is not finite.
[[nodiscard]] std::optional<double> evaluate(const QString& expression);

// Whole values below 1e15 in magnitude as integers ("4", "-3", never "-0"), others as "%.12g" in
// the C locale, whatever the process's numeric locale.
[[nodiscard]] QString format(double value);
// The same with `decimalPoint` for the point (the user's locale's, as the keypad shows it);
// evaluate() reads it back when it is "." or ",".
[[nodiscard]] QString format(double value, const QString& decimalPoint);

} // namespace Calculator

} // namespace pellandrine
