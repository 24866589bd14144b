/*
 * Turns the untyped values that samplers hand to the views back into typed readings, and leaves
 * wording and tints to LoadTileTexts. Two helpers do all the unpacking and give nothing for a
 * value that is missing or of the wrong type. The text methods pass that nothing on, while the
 * series methods either drop the entry or put 0 in its place. No state is kept, so calls may come
 * in any order.
 */
#include "LiveFigures.h"

#include "time/UserLocale.h"

#include <PellandrineCore/system/DiskRates.h>
#include <PellandrineCore/system/LatencyCheck.h>
#include <PellandrineCore/system/LatencyProbe.h>
#include <PellandrineCore/system/LoadTileTexts.h>
#include <PellandrineCore/system/PressureReading.h>
#include <PellandrineCore/system/ThermalLevel.h>

namespace quorvelle {

namespace {

// Asks for the exact type, because `value<T>()` alone would give a default-made T on a mismatch,
// which looks like a real reading.
template <typename T>
std::optional<T> liveFiguresAs(const QVariant& value)
{
    if (!value.isValid() || value.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return value.value<T>();
}

// Accepts whatever converts to a double, so an int from QML works too. A failed conversion returns
// 0, and only `ok` tells it from a real zero.
std::optional<double> liveFiguresNumber(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return value.isValid() && ok ? std::optional(number) : std::nullopt;
}

} // namespace

QString LiveFigures::percentOrDash(const QVariant& fraction) const
{
    return pellandrine::LoadTileTexts::percentOrDash(liveFiguresNumber(fraction), UserLocale::numbers());
}

QList<double> LiveFigures::numbers(const QVariantList& history) const
{
    QList<double> values;
    values.reserve(history.size());
    // An unreadable entry becomes 0 and keeps its place, so the result is as long as the history:
    // {0.2, undefined, 0.4} gives {0.2, 0, 0.4}.
    for (const QVariant& entry : history)
        values.append(liveFiguresNumber(entry).value_or(0));
    return values;
}

QList<double> LiveFigures::pressureFractions(const QVariantList& history) const
{
    QList<double> values;
    values.reserve(history.size());
    for (const QVariant& entry : history) {
        // Unlike in `numbers`, an entry of another type is left out, so this series can be shorter
        // than the history.
        if (const auto reading = liveFiguresAs<pellandrine::PressureReading>(entry))
            values.append(reading->fraction);
    }
    return values;
}

QString LiveFigures::pressureTint(const QVariant& reading) const
{
    return pellandrine::LoadTileTexts::pressureTint(liveFiguresAs<pellandrine::PressureReading>(reading));
}

QString LiveFigures::pressureCaption(const QVariant& reading) const
{
    return pellandrine::LoadTileTexts::pressureCaption(liveFiguresAs<pellandrine::PressureReading>(reading));
}

QString LiveFigures::pressurePercent(const QVariant& reading) const
{
    const auto value = liveFiguresAs<pellandrine::PressureReading>(reading);
    return pellandrine::LoadTileTexts::percentOrDash(value ? std::optional(value->fraction) : std::nullopt, UserLocale::numbers());
}

QList<double> LiveFigures::diskReads(const QVariantList& history) const
{
    QList<double> values;
    for (const QVariant& entry : history) {
        if (const auto rates = liveFiguresAs<pellandrine::DiskRates>(entry))
            values.append(rates->readPerSecond);
    }
    return values;
}

QList<double> LiveFigures::diskWrites(const QVariantList& history) const
{
    QList<double> values;
    for (const QVariant& entry : history) {
        // The same test as in diskReads, so for one history both series have equal length and an
        // index means the same sample in each.
        if (const auto rates = liveFiguresAs<pellandrine::DiskRates>(entry))
            values.append(rates->writePerSecond);
    }
    return values;
}

QString LiveFigures::diskReadRate(const QVariant& rates) const
{
    const auto value = liveFiguresAs<pellandrine::DiskRates>(rates);
    // A missing reading stays nullopt and does not become 0, which would read as an idle disk.
    return pellandrine::LoadTileTexts::rateOrDash(value ? std::optional(value->readPerSecond) : std::nullopt);
}

QString LiveFigures::diskWriteRate(const QVariant& rates) const
{
    const auto value = liveFiguresAs<pellandrine::DiskRates>(rates);
    return pellandrine::LoadTileTexts::rateOrDash(value ? std::optional(value->writePerSecond) : std::nullopt);
}

QList<double> LiveFigures::latencySeries(const QVariantList& history) const
{
    QList<double> values;
    for (const QVariant& entry : history) {
        // An entry that is no check is dropped, but a check without a time stays as 0: 19 ms,
        // failed, 21 ms gives {19, 0, 21}.
        if (const auto check = liveFiguresAs<pellandrine::LatencyCheck>(entry))
            values.append(check->milliseconds.value_or(0));
    }
    return values;
}

QVariantMap LiveFigures::latency(const QVariant& check, const QVariantList& history) const
{
    // Whole checks are collected here, not their times, so a failed one is still known as failed
    // when the texts are made.
    QList<pellandrine::LatencyCheck> checks;
    for (const QVariant& entry : history) {
        if (const auto value = liveFiguresAs<pellandrine::LatencyCheck>(entry))
            checks.append(*value);
    }
    const auto tile = pellandrine::LoadTileTexts::latency(liveFiguresAs<pellandrine::LatencyCheck>(check), checks,
                                                          QString::fromLatin1(pellandrine::LatencyProbe::address));
    return {{QStringLiteral("tint"), tile.tint},
            {QStringLiteral("value"), tile.value},
            {QStringLiteral("caption"), tile.caption},
            {QStringLiteral("help"), tile.help}};
}

QVariantMap LiveFigures::thermal(int level) const
{
    const auto thermal = pellandrine::ThermalLevel::fromState(level);
    // Everything published, `raw` included, comes from the mapped level and not from the argument.
    return {{QStringLiteral("label"), thermal.label()},
            {QStringLiteral("detail"), thermal.detail()},
            {QStringLiteral("tint"), pellandrine::LoadTileTexts::thermalTint(thermal)},
            {QStringLiteral("raw"), thermal.raw()}};
}

} // namespace quorvelle
