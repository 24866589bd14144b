#include "ByteCount.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pellandrine {

namespace {

struct Unit {
    const char* name;
    int decimals;
};

constexpr std::array<Unit, 6> units{{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

QString trimmedNumber(double value, int decimals, const QLocale& locale)
{
    QString text = locale.toString(value, 'f', decimals);
    if (decimals > 0) {
        const QString point = locale.decimalPoint();
        const QString zero = locale.zeroDigit();
        while (text.endsWith(zero))
            text.chop(zero.size());
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

} // namespace

ByteCount ByteCount::of(qint64 bytes, const QLocale& locale)
{
    if (bytes == 0)
        return {locale.toString(0), QStringLiteral("KB"), true};
    const bool negative = bytes < 0;
    // As unsigned, so the most negative count has a magnitude too.
    const quint64 magnitude = negative ? quint64(0) - quint64(bytes) : quint64(bytes);
    const QString sign = negative ? locale.negativeSign() : QString();
    if (magnitude < 1000)
        return {sign + locale.toString(qulonglong(magnitude)),
                magnitude == 1 ? QStringLiteral("byte") : QStringLiteral("bytes")};

    // The unit is the largest whose rounded figure stays below 1,000: 999,600 bytes read "1 MB",
    // not "1,000 KB".
    double value = double(magnitude) / 1000;
    std::size_t index = 0;
    for (;;) {
        const double scale = std::pow(10.0, units[index].decimals);
        const double rounded = std::round(value * scale) / scale;
        if (rounded < 1000 || index + 1 == units.size()) {
            value = rounded;
            break;
        }
        value /= 1000;
        ++index;
    }
    return {sign + trimmedNumber(value, units[index].decimals, locale), QString::fromLatin1(units[index].name)};
}

QString ByteCount::text() const
{
    if (isZero)
        return QStringLiteral("Zero KB");
    return count + QLatin1Char(' ') + unit;
}

QString ByteCount::rate(double bytesPerSecond, const QLocale& locale)
{
    // Not a number, or beyond what 64 bits hold, is nothing to show: zero and the largest count.
    double whole = std::trunc(bytesPerSecond);
    if (std::isnan(whole))
        whole = 0;
    constexpr double limit = 9.2e18;
    whole = std::clamp(whole, -limit, limit);
    return format(qint64(whole), locale) + QStringLiteral("/s");
}

} // namespace pellandrine
