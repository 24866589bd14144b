#include "GpuLoad.h"

#include "ProcText.h"

#include <algorithm>

namespace pellandrine::GpuLoad {

std::optional<double> busiest(const QList<QByteArray>& busyPercentTexts)
{
    std::optional<double> highest;
    for (const QByteArray& text : busyPercentTexts) {
        const auto percent = ProcText::number(ProcText::trimmed(text));
        if (!percent)
            continue;
        const double fraction = std::min(double(*percent) / 100, 1.0);
        highest = std::max(highest.value_or(0.0), fraction);
    }
    return highest;
}

std::optional<double> busiestPercent(const QList<std::optional<quint32>>& percents)
{
    std::optional<double> highest;
    for (const auto& percent : percents)
        if (percent)
            highest = std::max(highest.value_or(0.0), std::min(double(*percent) / 100, 1.0));
    return highest;
}

std::optional<double> busiestEngine(const QList<std::optional<EngineSample>>& before,
                                    const QList<std::optional<EngineSample>>& after)
{
    std::optional<double> highest;
    const qsizetype count = std::min(before.size(), after.size());
    for (qsizetype i = 0; i < count; ++i) {
        const auto& first = before.at(i);
        const auto& second = after.at(i);
        if (!first || !second || second->atNanoseconds <= first->atNanoseconds)
            continue;
        const double elapsed = double(second->atNanoseconds - first->atNanoseconds);
        const double busy = second->busyNanoseconds >= first->busyNanoseconds
            ? double(second->busyNanoseconds - first->busyNanoseconds)
            : 0.0;
        highest = std::max(highest.value_or(0.0), std::min(busy / elapsed, 1.0));
    }
    return highest;
}

std::optional<quint64> perfEventConfig(QByteArrayView text)
{
    const QByteArrayView trimmed = ProcText::trimmed(text);
    constexpr QByteArrayView prefix("config=0x");
    if (!trimmed.startsWith(prefix))
        return std::nullopt;
    const QByteArrayView digits = trimmed.sliced(prefix.size());
    if (digits.isEmpty() || digits.size() > 16)
        return std::nullopt;
    quint64 value = 0;
    for (const char c : digits) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value << 4 | quint64(digit);
    }
    return value;
}

} // namespace pellandrine::GpuLoad
