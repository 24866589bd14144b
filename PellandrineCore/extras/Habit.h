#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <optional>

namespace pellandrine {

// One habit of habits.json: its name and the day keys of the days it was done.
struct Habit {
    QUuid id;
    QString name;
    QSet<QString> days;
    // Keys a newer version (or the user) put in the record, written back as they were.
    QJsonObject unknown;

    // Equal when id, name and days are.
    [[nodiscard]] bool operator==(const Habit& other) const
    {
        return id == other.id && name == other.name && days == other.days;
    }

    [[nodiscard]] QJsonValue toJson() const;
    [[nodiscard]] static std::optional<Habit> fromJson(const QJsonValue& json, QString* error);
};

} // namespace pellandrine
