/*
 * Turns driver readings into one load fraction, and the text of an event file into the 64-bit
 * configuration of a performance counter. The load functions keep a running maximum that starts as
 * nothing, so "no usable reading" stays distinct from an idle card at 0. The configuration
 * functions share the hexadecimal reader, and the one that takes formats also places each value at
 * its field's bits and merges the results. Nothing is kept between calls, so the caller holds the
 * two samples an engine's load is measured from.
 */
#include "GpuLoad.h"

#include "ProcText.h"

#include <algorithm>

namespace pellandrine::GpuLoad {

namespace {

// Up to 16 hexadecimal digits, without their 0x.
std::optional<quint64> hexadecimal(QByteArrayView digits)
{
    // Sixteen digits fill exactly 64 bits, so the shifts below cannot push a set bit out. Refusing
    // empty text keeps a bare "0x" from reading as zero.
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
        // Each digit moves the earlier ones up four bits: "1f" gives 1, then 16 + 15 = 31.
        value = value << 4 | quint64(digit);
    }
    return value;
}

// The value of an event's term: hexadecimal with 0x, or decimal.
std::optional<quint64> termValue(QByteArrayView text)
{
    if (text.startsWith("0x") || text.startsWith("0X"))
        return hexadecimal(text.sliced(2));
    return ProcText::number(text);
}

// Where a format file puts its field in the configuration: "config:20-27" or "config:5".
struct FormatField {
    int low = 0;
    int width = 0;
};

std::optional<FormatField> formatField(QByteArrayView text)
{
    const QByteArrayView trimmed = ProcText::trimmed(text);
    constexpr QByteArrayView prefix("config:");
    if (!trimmed.startsWith(prefix))
        return std::nullopt;
    const QByteArrayView bits = trimmed.sliced(prefix.size());
    const qsizetype dash = bits.indexOf('-');
    const auto low = ProcText::number(dash < 0 ? bits : bits.first(dash));
    const auto high = dash < 0 ? low : ProcText::number(bits.sliced(dash + 1));
    // A highest bit of 63 keeps later shifts in range, and the order check keeps the width at
    // least 1. "config:20-27" gives low 20 and width 8.
    if (!low || !high || *high > 63 || *low > *high)
        return std::nullopt;
    return FormatField{int(*low), int(*high - *low + 1)};
}

} // namespace

std::optional<double> busiest(const QList<QByteArray>& busyPercentTexts)
{
    std::optional<double> highest;
    for (const QByteArray& text : busyPercentTexts) {
        const auto percent = ProcText::number(ProcText::trimmed(text));
        // A busy share over 100 % is a failed reading (a driver's error code read as a number),
        // not a full card.
        if (!percent || *percent > 100)
            continue;
        // Starting from 0.0 only once a reading is valid makes a lone idle card report 0 rather
        // than nothing.
        highest = std::max(highest.value_or(0.0), double(*percent) / 100);
    }
    return highest;
}

std::optional<double> busiestPercent(const QList<std::optional<quint32>>& percents)
{
    std::optional<double> highest;
    for (const auto& percent : percents)
        if (percent && *percent <= 100)
            highest = std::max(highest.value_or(0.0), double(*percent) / 100);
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
        // The clocks are unsigned, so this also prevents a wrapped difference and a division by
        // zero.
        if (!first || !second || second->clock <= first->clock)
            continue;
        const double elapsed = double(second->clock - first->clock);
        // Compared first because an unsigned difference would wrap to a huge value. Busy 100 to
        // 150 over clock 1000 to 1200 gives 50 / 200 = 0.25.
        const double busy = second->busy >= first->busy ? double(second->busy - first->busy) : 0.0;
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
    return hexadecimal(trimmed.sliced(prefix.size()));
}

std::optional<quint64> perfEventConfig(QByteArrayView text, const QMap<QByteArray, QByteArray>& formats,
                                       const QList<std::pair<QByteArray, quint64>>& parameters)
{
    quint64 config = 0;
    // Sets a named field (or the whole configuration) to a value; false where it cannot.
    const auto set = [&](QByteArrayView name, quint64 value) {
        if (name == "config") {
            config |= value;
            return true;
        }
        const auto format = formats.constFind(name.toByteArray());
        if (format == formats.cend())
            return false;
        const auto field = formatField(*format);
        // Shifting a 64-bit value by 64 is undefined, hence the width test first. In an eight-bit
        // field 0xff fits, but 0x100 leaves 1 after the shift and is refused.
        if (!field || (field->width < 64 && (value >> field->width) != 0))
            return false;
        // Bits are merged, not replaced: a field set twice ends up with both values' bits. The
        // value 2 at low bit 20 adds 0x200000.
        config |= value << field->low;
        return true;
    };
    const QByteArrayView terms = ProcText::trimmed(text);
    if (terms.isEmpty())
        return std::nullopt;
    for (const QByteArray& part : terms.toByteArray().split(',')) {
        const QByteArrayView term(part);
        const qsizetype equals = term.indexOf('=');
        // Covers a missing sign (-1) and an empty name (0), so a trailing comma, which leaves an
        // empty term, fails the whole text.
        if (equals <= 0)
            return std::nullopt;
        const auto value = termValue(ProcText::trimmed(term.sliced(equals + 1)));
        if (!value || !set(ProcText::trimmed(term.first(equals)), *value))
            return std::nullopt;
    }
    // Parameters pass the same checks as the terms, and one that cannot be placed discards the
    // configuration built so far.
    for (const auto& [name, value] : parameters)
        if (!set(name, value))
            return std::nullopt;
    return config;
}

} // namespace pellandrine::GpuLoad
