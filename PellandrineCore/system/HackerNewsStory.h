#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace pellandrine {

// One item of the Hacker News API, as the service sends it and the cache keeps it. Decoding is
// strict: "id" (an integer) and "title" (a text) are required, a missing "score" is 0, and every
// optional field must have its kind when present; other keys are ignored.
//
// The API and the web site are addressed by a base (scheme, host and port) that the owner takes
// from its settings, the public service when unset.
struct HackerNewsStory {
    qint64 id = 0;
    QString title;
    qint64 score = 0;
    std::optional<QString> url;
    std::optional<QString> by;
    std::optional<qint64> descendants;
    std::optional<QString> type;

    friend bool operator==(const HackerNewsStory&, const HackerNewsStory&) = default;

    static constexpr auto publicAPI = "https://hacker-news.firebaseio.com";
    static constexpr auto publicWebsite = "https://news.ycombinator.com";

    // "/v0/topstories.json" and "/v0/item/<id>.json" on the API's scheme, host and port.
    [[nodiscard]] static QUrl topStoriesURL(const QUrl& api);
    [[nodiscard]] static QUrl itemURL(const QUrl& api, qint64 id);
    // The story's comments page: "/item?id=<id>" on the web site.
    [[nodiscard]] QUrl discussionURL(const QUrl& website) const;
    // What a click opens: "url" when it is a web address (scheme exactly http or https, in any
    // case, and a host), else the comments page. Anything else a web answer puts there (another
    // program's scheme, "javascript:", a file) never reaches the desktop's URL handler.
    [[nodiscard]] QUrl link(const QUrl& website) const;
    // The host shown under the title: none without "url"; else the link's host without a leading
    // "www." (the web site's when "url" is not usable); none when that is empty.
    [[nodiscard]] std::optional<QString> host(const QUrl& website) const;

    [[nodiscard]] QJsonValue toJson() const;
    [[nodiscard]] static std::optional<HackerNewsStory> fromJson(const QJsonValue& json, QString* error);

    // The ids of the top-stories answer: nothing unless it is a JSON array of integers only.
    [[nodiscard]] static std::optional<QList<qint64>> decodeTopStories(const QByteArray& bytes);
    // An item answer that decodes and whose "type" is absent or "story"; nothing otherwise.
    [[nodiscard]] static std::optional<HackerNewsStory> decodeStory(const QByteArray& bytes);
};

} // namespace pellandrine
