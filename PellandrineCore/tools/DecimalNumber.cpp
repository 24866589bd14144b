#include "DecimalNumber.h"

#include <QtCore/QtGlobal>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace pellandrine::DecimalNumber {

namespace {

bool decimalNumberIsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The power of ten of the first significant digit of a well-formed number text, saturated far
// beyond the range of a double so that a long exponent cannot overflow the count.
qint64 decimalNumberMagnitude(const std::string& ascii)
{
    qint64 exponent = 0;
    bool negativeExponent = false;
    const size_t e = ascii.find('e');
    if (e != std::string::npos) {
        size_t k = e + 1;
        if (k < ascii.size() && (ascii[k] == '+' || ascii[k] == '-'))
            negativeExponent = ascii[k++] == '-';
        for (; k < ascii.size(); ++k)
            exponent = std::min<qint64>(exponent * 10 + (ascii[k] - '0'), 1'000'000'000);
    }
    if (negativeExponent)
        exponent = -exponent;
    const std::string mantissa = ascii.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    for (size_t k = 0; k < mantissa.size(); ++k) {
        if (mantissa[k] < '1' || mantissa[k] > '9')
            continue;
        const qint64 place = k < point ? qint64(point - k) - 1 : -qint64(k - point);
        return place + exponent;
    }
    return -1; // all zeros: zero is never out of range, but be safe
}

} // namespace

std::optional<double> parse(QStringView text)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    std::string ascii;
    ascii.reserve(size_t(size));
    if (i < size && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        // from_chars takes no "+"; the sign is kept for "-" only.
        if (text[i] == QLatin1Char('-'))
            ascii.push_back('-');
        ++i;
    }
    qsizetype digits = 0;
    while (i < size && decimalNumberIsDigit(text[i])) {
        ascii.push_back(char(text[i].unicode()));
        ++i;
        ++digits;
    }
    if (i < size && text[i] == QLatin1Char('.')) {
        ascii.push_back('.');
        ++i;
        while (i < size && decimalNumberIsDigit(text[i])) {
            ascii.push_back(char(text[i].unicode()));
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < size && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ascii.push_back('e');
        ++i;
        if (i < size && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            ascii.push_back(char(text[i].unicode()));
            ++i;
        }
        qsizetype exponentDigits = 0;
        while (i < size && decimalNumberIsDigit(text[i])) {
            ascii.push_back(char(text[i].unicode()));
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != size)
        return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error == std::errc::result_out_of_range) {
        // A value too small for a double is zero (1e-400), one too large is no number (1e400).
        if (decimalNumberMagnitude(ascii) < 0)
            return ascii.front() == '-' ? -0.0 : 0.0;
        return std::nullopt;
    }
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace pellandrine::DecimalNumber
