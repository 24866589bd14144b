/*
 * Turns a to-do into a JSON object and back, carrying the keys it does not know along in
 * `unknown`.
 */
#include "Todo.h"

#include <PellandrineCore/store/JsonFields.h>

namespace pellandrine {

QJsonValue Todo::toJson() const
{
    return JsonFields::withUnknownKeys(QJsonObject{{QStringLiteral("id"), JsonFields::uuidText(id)},
                                                   {QStringLiteral("isDone"), isDone},
                                                   {QStringLiteral("title"), title}},
                                       unknown);
}

std::optional<Todo> Todo::fromJson(const QJsonValue& json, QString* error)
{
    if (!json.isObject()) {
        if (error)
            *error = QStringLiteral("expected a to-do object");
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    const auto id = JsonFields::uuid(object, QStringLiteral("id"), error);
    // Each field is read only once the one before it was, so a set title means that all three are
    // set. No later read runs after a failure, so none can replace the reason in `error`.
    const auto isDone = id ? JsonFields::boolean(object, QStringLiteral("isDone"), error) : std::nullopt;
    const auto title = isDone ? JsonFields::string(object, QStringLiteral("title"), error) : std::nullopt;
    if (!title)
        return std::nullopt;
    // This list has to name each key that toJson writes from a member.
    return Todo{*id, *title, *isDone,
                JsonFields::unknownKeys(object, {QLatin1String("id"), QLatin1String("isDone"), QLatin1String("title")})};
}

} // namespace pellandrine
