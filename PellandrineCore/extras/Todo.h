#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <optional>

namespace pellandrine {

// One task of todos.json.
struct Todo {
    QUuid id;
    QString title;
    bool isDone = false;
    // Keys a newer version (or the user) put in the record, written back as they were.
    QJsonObject unknown;

    [[nodiscard]] bool operator==(const Todo& other) const
    {
        return id == other.id && title == other.title && isDone == other.isDone;
    }

    [[nodiscard]] QJsonValue toJson() const;
    [[nodiscard]] static std::optional<Todo> fromJson(const QJsonValue& json, QString* error);
};

} // namespace pellandrine
