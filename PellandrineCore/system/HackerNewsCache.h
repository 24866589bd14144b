#pragma once

#include "HackerNewsStory.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The Hacker News cache file's record: the story shown and when it came from the network, as
// {"fetchedAt": "YYYY-MM-DDTHH:MM:SSZ", "story": {...}}.
struct HackerNewsCache {
    HackerNewsStory story;
    QDateTime fetchedAt;

    friend bool operator==(const HackerNewsCache&, const HackerNewsCache&) = default;

    [[nodiscard]] QJsonValue toJson() const;
    // Both keys required and of their kinds; the story as strict as a web answer.
    [[nodiscard]] static std::optional<HackerNewsCache> fromJson(const QJsonValue& json, QString* error);
};

} // namespace pellandrine
