#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QUuid>

#include <optional>

namespace pellandrine {

// One bookmarked site of bookmarks.json.
struct Bookmark {
    QUuid id;
    QUrl url;
    // Keys a newer version (or the user) put in the record, written back as they were.
    QJsonObject unknown;

    [[nodiscard]] bool operator==(const Bookmark& other) const { return id == other.id && url == other.url; }

    // A typed text as a web address: trimmed; refused when empty or holding a space; "https://" put
    // in front when it names no scheme; then it must parse, with the scheme exactly http or https
    // and a host holding a "." (or this machine's own: "localhost", an IPv6 address) and no name or
    // password before it. Nothing else is changed.
    [[nodiscard]] static std::optional<QUrl> normalize(const QString& text);

    [[nodiscard]] QJsonValue toJson() const;
    [[nodiscard]] static std::optional<Bookmark> fromJson(const QJsonValue& json, QString* error);
};

} // namespace pellandrine
