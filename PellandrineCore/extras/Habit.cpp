/*
 * Converts a habit to and from its JSON record. Reading stops at the first bad field and yields no
 * habit at all, with a reason for callers that pass an error string. Keys it does not know travel
 * with the habit and are merged back on writing, so loading and saving does not drop them.
 */
#include "Habit.h"

#include <PellandrineCore/store/JsonFields.h>

#include <QtCore/QJsonArray>
#include <QtCore/QStringList>

#include <algorithm>

namespace pellandrine {

QJsonValue Habit::toJson() const
{
    // Sorted, so the same days always write the same file.
    QStringList sorted(days.begin(), days.end());
    std::sort(sorted.begin(), sorted.end());
    return JsonFields::withUnknownKeys(QJsonObject{{QStringLiteral("id"), JsonFields::uuidText(id)},
                                                   {QStringLiteral("name"), name},
                                                   {QStringLiteral("days"), QJsonArray::fromStringList(sorted)}},
                                       unknown);
}

std::optional<Habit> Habit::fromJson(const QJsonValue& json, QString* error)
{
    if (!json.isObject()) {
        if (error)
            *error = QStringLiteral("expected a habit object");
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    const auto id = JsonFields::uuid(object, QStringLiteral("id"), error);
    // The name is read only once the id has succeeded, so a bad name cannot replace the error
    // about the id.
    const auto name = id ? JsonFields::string(object, QStringLiteral("name"), error) : std::nullopt;
    if (!id || !name)
        return std::nullopt;
    const QJsonValue days = object.value(QStringLiteral("days"));
    // A missing key gives an undefined value, which is no array either, so "days" is required; an
    // empty array passes.
    if (!days.isArray()) {
        if (error)
            *error = QStringLiteral("\"days\" is not an array");
        return std::nullopt;
    }
    Habit habit{*id, *name, {}, JsonFields::unknownKeys(object, {QLatin1String("id"), QLatin1String("name"),
                                                                 QLatin1String("days")})};
    const QJsonArray array = days.toArray();
    habit.days.reserve(array.size());
    for (const QJsonValue& day : array) {
        if (!day.isString()) {
            if (error)
                *error = QStringLiteral("a day of \"days\" is not a text");
            return std::nullopt;
        }
        // Repeated days merge in the set. The text is not checked to be a day key here.
        habit.days.insert(day.toString());
    }
    return habit;
}

} // namespace pellandrine
