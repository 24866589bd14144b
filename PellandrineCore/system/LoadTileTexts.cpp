/*
 * Turns sampler values into the words and colour names the load tiles show. A missing reading has
 * its own text, and its colour, where the tile has one, is green, so a tile that is still waiting
 * does not look like an alarm. The latency tile draws on two sources: its value and colour follow
 * the newest check, while its caption and help figures come from the history.
 */
#include "LoadTileTexts.h"

#include "ByteCount.h"
#include "LatencyStats.h"
#include "PercentText.h"
#include "SystemFigures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellandrine::LoadTileTexts {

namespace {

const QString kLoadTileTextsDash = QStringLiteral("—");

// A whole number cut towards zero, as the tiles write milliseconds.
QString loadTileTextsWhole(double value)
{
    // Cutting never rounds a time up into the next grade: 39.9 is graded below 40 and is written
    // as 39.
    return QString::number(qint64(std::trunc(value)));
}

QString loadTileTextsGradeTint(int grade)
{
    // The order matches the words of LatencyStats::label, so grade 1 is both "mint" and "Good".
    // Change the two lists together.
    static const char* const tints[] = {"green", "mint", "yellow", "red"};
    return QString::fromLatin1(tints[std::clamp(grade, 0, 3)]);
}

} // namespace

QString percentOrDash(std::optional<double> fraction, const QLocale& locale)
{
    if (!fraction)
        return kLoadTileTextsDash;
    return percentText(SystemFigures::percent(*fraction), locale);
}

QString rateOrDash(std::optional<double> bytesPerSecond)
{
    return bytesPerSecond ? ByteCount::rate(*bytesPerSecond) : kLoadTileTextsDash;
}

QString pressureTint(const std::optional<PressureReading>& reading)
{
    if (!reading)
        return QStringLiteral("green");
    switch (reading->level.value()) {
    case MemoryPressure::normal:
        return QStringLiteral("green");
    case MemoryPressure::warning:
        return QStringLiteral("yellow");
    case MemoryPressure::critical:
        return QStringLiteral("red");
    }
    // Reached only by a level the cases above do not name.
    return QStringLiteral("green");
}

QString pressureCaption(const std::optional<PressureReading>& reading)
{
    if (!reading)
        return QStringLiteral("Measuring…");
    // The byte count is unsigned but the formatter is given a signed one. Capping it before the
    // conversion keeps a huge count from turning negative.
    const QString swap = reading->swapUsedBytes == 0
        ? QStringLiteral("no swap")
        : QStringLiteral("swap ") + ByteCount::format(qint64(std::min<quint64>(reading->swapUsedBytes, quint64(std::numeric_limits<qint64>::max()))));
    return reading->level.label() + QStringLiteral(" · ") + swap;
}

QString thermalTint(ThermalLevel level)
{
    switch (level.value()) {
    case ThermalLevel::nominal:
        return QStringLiteral("green");
    case ThermalLevel::fair:
        return QStringLiteral("yellow");
    case ThermalLevel::serious:
        return QStringLiteral("orange");
    case ThermalLevel::critical:
        return QStringLiteral("red");
    }
    return QStringLiteral("green");
}

Latency latency(const std::optional<LatencyCheck>& current, const QList<LatencyCheck>& history, const QString& address)
{
    QList<std::optional<double>> samples;
    samples.reserve(history.size());
    for (const LatencyCheck& check : history)
        samples.append(check.milliseconds);
    // Nothing for an empty history as well as for one in which each check failed; the caption
    // below tells these apart.
    const auto stats = LatencyStats::of(samples);

    Latency tile;
    if (!current) {
        tile.tint = QStringLiteral("green");
        tile.value = kLoadTileTextsDash;
    } else if (!current->milliseconds) {
        tile.tint = QStringLiteral("red");
        tile.value = QStringLiteral("Offline");
    } else {
        tile.tint = loadTileTextsGradeTint(LatencyStats::grade(*current->milliseconds));
        tile.value = loadTileTextsWhole(*current->milliseconds) + QStringLiteral(" ms");
    }

    tile.help = QStringLiteral("Connection time to ") + address + QStringLiteral(", every 30 seconds");
    // Without figures the help ends after its first sentence. The caption then depends on whether
    // a check has finished: "Checking…" before the first, "No connection" after.
    if (!stats) {
        tile.caption = current ? QStringLiteral("No connection") : QStringLiteral("Checking…");
        return tile;
    }
    // After a failed newest check the caption starts with "Offline" but still gives the average
    // and jitter of the earlier successes.
    const QString grade = stats->last ? LatencyStats::label(LatencyStats::grade(*stats->last)) : QStringLiteral("Offline");
    // A history of 20, a failure and 50 gives "Good · avg 35 · jitter 30", and the help counts 1
    // failed.
    tile.caption = grade + QStringLiteral(" · avg ") + loadTileTextsWhole(stats->average) + QStringLiteral(" · jitter ")
        + loadTileTextsWhole(stats->jitter);
    tile.help += QStringLiteral(".\nMin ") + loadTileTextsWhole(stats->minimum) + QStringLiteral(" ms · max ")
        + loadTileTextsWhole(stats->maximum) + QStringLiteral(" ms · ") + QString::number(stats->failures)
        + QStringLiteral(" failed");
    return tile;
}

} // namespace pellandrine::LoadTileTexts
