#pragma once

#include <PellandrineCore/store/JsonDate.h>
#include <PellandrineCore/store/JsonFields.h>

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace pellandrine {

// The cache file's record of a web feed: what the service last gave and when it came, as
// {"fetchedAt": "YYYY-MM-DDTHH:MM:SSZ", "<payload key>": {...}}. `File` names the record:
//   static constexpr const char* payloadKey;  // "story", "rates"
//   static constexpr const char* notAnObject; // the error for a record of another kind
// `Payload` is a record type of the store (toJson, fromJson).
template <typename Payload, typename File>
struct FeedCache {
    Payload payload;
    QDateTime fetchedAt;

    friend bool operator==(const FeedCache&, const FeedCache&) = default;

    [[nodiscard]] QJsonValue toJson() const
    {
        return QJsonObject{{QLatin1String(File::payloadKey), payload.toJson()},
                           {QStringLiteral("fetchedAt"), JsonDate::encode(fetchedAt)}};
    }

    // Both keys required and of their kinds; the payload as strict as its own fromJson.
    [[nodiscard]] static std::optional<FeedCache> fromJson(const QJsonValue& json, QString* error)
    {
        if (!json.isObject()) {
            if (error)
                *error = QLatin1String(File::notAnObject);
            return std::nullopt;
        }
        const QJsonObject object = json.toObject();
        const auto fetchedAt = JsonFields::date(object, QStringLiteral("fetchedAt"), error);
        if (!fetchedAt)
            return std::nullopt;
        auto payload = Payload::fromJson(object.value(QLatin1String(File::payloadKey)), error);
        if (!payload)
            return std::nullopt;
        return FeedCache{std::move(*payload), *fetchedAt};
    }
};

} // namespace pellandrine
