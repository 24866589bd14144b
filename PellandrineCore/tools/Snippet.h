#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <optional>

namespace pellandrine {

// One saved text of the snippets list: {"id": "<UUID>", "text": "..."} in the snippets file.
struct Snippet {
    QUuid id;
    QString text;
    // Keys a newer version (or the user) put in the record, written back as they were.
    QJsonObject unknown = {};

    [[nodiscard]] bool operator==(const Snippet& other) const { return id == other.id && text == other.text; }

    [[nodiscard]] QJsonValue toJson() const;
    // Both keys required: "id" a UUID in its hyphenated form, "text" a string.
    [[nodiscard]] static std::optional<Snippet> fromJson(const QJsonValue& json, QString* error);
};

} // namespace pellandrine
