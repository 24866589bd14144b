/*
 * Turns the text of /proc/pressure/memory into one of three levels. The first field of each line
 * decides whether its ten-second average is kept as the some or the full value, and both are then
 * held against the same threshold. A value that is missing or malformed cannot raise the level, so
 * unusable text ends as normal.
 */
#include "MemoryPressure.h"

#include "ProcText.h"

#include <QtCore/QByteArray>

#include <cmath>
#include <optional>

namespace pellandrine {

namespace {

// "avg10=12.34" of a "some" or "full" line: a plain non-negative decimal, nothing else.
std::optional<double> memoryPressureAverage10(QByteArrayView line)
{
    const auto fields = ProcText::fields(line);
    for (qsizetype i = 1; i < fields.size(); ++i) {
        if (!fields[i].startsWith("avg10="))
            continue;
        // The 6 is the length of "avg10=", so "avg10=12.34" leaves "12.34".
        const QByteArrayView number = fields[i].sliced(6);
        if (number.isEmpty() || number.size() > 32)
            return std::nullopt;
        for (const char c : number) {
            if ((c < '0' || c > '9') && c != '.')
                return std::nullopt;
        }
        bool ok = false;
        const double value = QByteArray(number.data(), number.size()).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

} // namespace

MemoryPressure MemoryPressure::fromPressureStall(QByteArrayView text)
{
    std::optional<double> some;
    std::optional<double> full;
    for (const QByteArrayView line : ProcText::lines(text)) {
        const auto fields = ProcText::fields(line);
        if (fields.isEmpty())
            continue;
        if (fields[0] == "some")
            some = memoryPressureAverage10(line);
        else if (fields[0] == "full")
            full = memoryPressureAverage10(line);
    }
    // Full goes first: with full at 12 and some at 40 both tests hold, and critical must win.
    if (full && *full >= stallThresholdPercent)
        return critical;
    if (some && *some >= stallThresholdPercent)
        return warning;
    return normal;
}

QString MemoryPressure::label() const
{
    switch (m_value) {
    case normal:
        return QStringLiteral("Normal");
    case warning:
        return QStringLiteral("Warning");
    case critical:
        return QStringLiteral("Critical");
    }
    return {};
}

} // namespace pellandrine
