/*
 * Turns the saved status-line input into plan limits in three steps: read loads and parses the
 * file, parseLimits picks the two windows, and parseWindow checks each one. None of them reports
 * why it failed; they give nothing instead, so a caller sees a missing file and a malformed one
 * alike.
 */
#include "ClaudeLimits.h"

#include "SmallFile.h"

#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonParseError>

#include <cmath>

namespace pellandrine {

std::optional<ClaudeLimits::Limits> ClaudeLimits::read(const QString& statusFile, const QDateTime& now)
{
    const SmallFile file = SmallFile::read(statusFile, maxStatusFileBytes);
    if (file.state != SmallFile::State::read)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    // The time is invalid when the file has gone since it was read, hence the fallback to now.
    const QDateTime modified = QFileInfo(statusFile).lastModified();
    return parseLimits(document.object(), modified.isValid() ? modified : now);
}

std::optional<ClaudeLimits::Limits> ClaudeLimits::parseLimits(const QJsonObject& input, const QDateTime& asOf)
{
    const QJsonValue rateLimits = input.value(QLatin1String("rate_limits"));
    if (!rateLimits.isObject())
        return std::nullopt;
    const QJsonObject windows = rateLimits.toObject();
    Limits limits;
    // Window lengths are in minutes: 5 * 60 = 300 and 7 * 24 * 60 = 10080.
    limits.session = parseWindow(windows.value(QLatin1String("five_hour")), 300);
    limits.week = parseWindow(windows.value(QLatin1String("seven_day")), 10080);
    // One usable window is enough; the other then stays empty.
    if (!limits.session && !limits.week)
        return std::nullopt;
    limits.asOf = asOf;
    return limits;
}

std::optional<CodexUsage::Window> ClaudeLimits::parseWindow(const QJsonValue& value, qint64 minutes)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject window = value.toObject();
    const QJsonValue used = window.value(QLatin1String("used_percentage"));
    // Another tool's file: a share that is no number names no window.
    if (!used.isDouble() || !std::isfinite(used.toDouble()))
        return std::nullopt;
    const std::optional<QDateTime> resetsAt = CodexUsage::epochDate(window.value(QLatin1String("resets_at")));
    if (!resetsAt)
        return std::nullopt;
    // The share is passed on unclamped: 104.5 stays 104.5.
    return CodexUsage::Window{used.toDouble(), minutes, *resetsAt};
}

} // namespace pellandrine
