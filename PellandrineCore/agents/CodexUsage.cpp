#include "CodexUsage.h"

#include "CodexLimitsReader.h"
#include "ISODate.h"
#include "LogFile.h"

#include <QtCore/QTimeZone>

#include <algorithm>
#include <cmath>

namespace pellandrine {

namespace {

// Up to the year 9999 either side of 1970: far beyond any reset time, well inside what a
// millisecond count and QDateTime hold.
constexpr double kMaxEpochSeconds = 253402300799.0;
// Beyond this a minute count is not a window length.
constexpr double kMaxWindowMinutes = 1e12;

bool mayHoldLimits(const QByteArray& line)
{
    // A line without these words (and without escapes that could spell them) cannot qualify.
    return lineMayHideText(line) || (lineHas(line, "token_count") && lineHas(line, "rate_limits"));
}

} // namespace

std::optional<CodexUsage::Limits> CodexUsage::limits(const AgentHome& home, const QDateTime& now)
{
    CodexLimitsReader reader;
    return reader.limits(home, now, FolderChanges::all());
}

std::optional<CodexUsage::Limits> CodexUsage::lastLimits(const QString& url)
{
    const QList<QByteArray> lines = readTailLines(url, tailBytes);
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (!mayHoldLimits(lines.at(i)))
            continue;
        const std::optional<QJsonObject> object = parseLogObject(lines.at(i));
        if (!object)
            continue;
        if (std::optional<Limits> found = parseLimits(*object))
            return found;
    }
    return std::nullopt;
}

std::optional<CodexUsage::Limits> CodexUsage::parseLimits(const QJsonObject& line)
{
    if (line.value(QLatin1String("type")) != QLatin1String("event_msg"))
        return std::nullopt;
    const QJsonValue payload = line.value(QLatin1String("payload"));
    if (!payload.isObject() || payload.toObject().value(QLatin1String("type")) != QLatin1String("token_count"))
        return std::nullopt;
    const QJsonValue rateLimits = payload.toObject().value(QLatin1String("rate_limits"));
    if (!rateLimits.isObject())
        return std::nullopt;
    const QJsonObject windows = rateLimits.toObject();
    const std::optional<Window> session = parseWindow(windows.value(QLatin1String("primary")));
    if (!session)
        return std::nullopt;
    const QJsonValue timestamp = line.value(QLatin1String("timestamp"));
    if (!timestamp.isString())
        return std::nullopt;
    const std::optional<QDateTime> asOf = ISODate::parse(timestamp.toString());
    if (!asOf)
        return std::nullopt;
    return Limits{*session, parseWindow(windows.value(QLatin1String("secondary"))), *asOf};
}

std::optional<CodexUsage::Window> CodexUsage::parseWindow(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject window = value.toObject();
    const QJsonValue used = window.value(QLatin1String("used_percent"));
    const QJsonValue minutes = window.value(QLatin1String("window_minutes"));
    // A share that is no number names no window.
    if (!used.isDouble() || !minutes.isDouble() || !std::isfinite(used.toDouble()))
        return std::nullopt;
    // A minute count too large for an integer would make its conversion undefined.
    const double wholeMinutes = std::trunc(minutes.toDouble());
    if (!(std::fabs(wholeMinutes) <= kMaxWindowMinutes))
        return std::nullopt;
    const std::optional<QDateTime> resetsAt = epochDate(window.value(QLatin1String("resets_at")));
    if (!resetsAt)
        return std::nullopt;
    return Window{used.toDouble(), qint64(wholeMinutes), *resetsAt};
}

std::optional<QDateTime> CodexUsage::epochDate(const QJsonValue& seconds)
{
    if (!seconds.isDouble())
        return std::nullopt;
    const double value = seconds.toDouble();
    if (!(std::fabs(value) <= kMaxEpochSeconds))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(value * 1000)), QTimeZone::utc());
}

} // namespace pellandrine
