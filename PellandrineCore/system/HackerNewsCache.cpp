/*
 * Writes a cached story with its fetch time as one JSON object and reads it back. A record results
 * only when both parts decode, so a partly readable cache counts as none.
 */
#include "HackerNewsCache.h"

#include <PellandrineCore/store/JsonDate.h>
#include <PellandrineCore/store/JsonFields.h>

#include <QtCore/QJsonObject>

namespace pellandrine {

QJsonValue HackerNewsCache::toJson() const
{
    return QJsonObject{{QStringLiteral("story"), story.toJson()},
                       {QStringLiteral("fetchedAt"), JsonDate::encode(fetchedAt)}};
}

std::optional<HackerNewsCache> HackerNewsCache::fromJson(const QJsonValue& json, QString* error)
{
    // The caller may pass a null `error`, so the message is written only when there is somewhere
    // to put it.
    if (!json.isObject()) {
        if (error)
            *error = QStringLiteral("expected a Hacker News cache object");
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    const auto fetchedAt = JsonFields::date(object, QStringLiteral("fetchedAt"), error);
    if (!fetchedAt)
        return std::nullopt;
    auto story = HackerNewsStory::fromJson(object.value(QStringLiteral("story")), error);
    if (!story)
        return std::nullopt;
    return HackerNewsCache{std::move(*story), *fetchedAt};
}

} // namespace pellandrine
