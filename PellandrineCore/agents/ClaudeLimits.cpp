#include "ClaudeLimits.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonParseError>

namespace pellandrine {

std::optional<ClaudeLimits::Limits> ClaudeLimits::read(const QString& statusFile, const QDateTime& now)
{
    QFile file(statusFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(maxStatusFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > maxStatusFileBytes)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
    return parseLimits(document.object(), modified.isValid() ? modified : now);
}

std::optional<ClaudeLimits::Limits> ClaudeLimits::parseLimits(const QJsonObject& input, const QDateTime& asOf)
{
    const QJsonValue rateLimits = input.value(QLatin1String("rate_limits"));
    if (!rateLimits.isObject())
        return std::nullopt;
    const QJsonObject windows = rateLimits.toObject();
    Limits limits;
    limits.session = parseWindow(windows.value(QLatin1String("five_hour")), 300);
    limits.week = parseWindow(windows.value(QLatin1String("seven_day")), 10080);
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
    if (!used.isDouble())
        return std::nullopt;
    const std::optional<QDateTime> resetsAt = CodexUsage::epochDate(window.value(QLatin1String("resets_at")));
    if (!resetsAt)
        return std::nullopt;
    return CodexUsage::Window{used.toDouble(), minutes, *resetsAt};
}

} // namespace pellandrine
