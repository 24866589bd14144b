#pragma once

#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <optional>

namespace pellandrine {

// One saved text of the snippets list: {"id": "<UUID>", "text": "..."} in the snippets file.
struct Snippet {
    QUuid id;
    QString text;

    friend bool operator==(const Snippet&, const Snippet&) = default;

    [[nodiscard]] QJsonValue toJson() const;
    // Both keys required: "id" a UUID in its hyphenated form, "text" a string.
    [[nodiscard]] static std::optional<Snippet> fromJson(const QJsonValue& json, QString* error);
};

} // namespace pellandrine
