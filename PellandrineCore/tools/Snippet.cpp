/*
 * Writes a snippet as a JSON object and reads it back, carrying keys other than "id" and "text"
 * along in `unknown` so that loading and saving keeps them.
 */
#include "Snippet.h"

#include <PellandrineCore/store/JsonFields.h>

#include <QtCore/QJsonObject>

namespace pellandrine {

QJsonValue Snippet::toJson() const
{
    return JsonFields::withUnknownKeys(
        QJsonObject{{QStringLiteral("id"), JsonFields::uuidText(id)}, {QStringLiteral("text"), text}}, unknown);
}

std::optional<Snippet> Snippet::fromJson(const QJsonValue& json, QString* error)
{
    if (!json.isObject()) {
        if (error)
            *error = QStringLiteral("expected a snippet object");
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    const auto id = JsonFields::uuid(object, QStringLiteral("id"), error);
    // Read only after a good "id", so that a bad "id" is the error reported even when "text" is
    // bad too.
    const auto text = id ? JsonFields::string(object, QStringLiteral("text"), error) : std::nullopt;
    if (!id || !text)
        return std::nullopt;
    return Snippet{*id, *text, JsonFields::unknownKeys(object, {QLatin1String("id"), QLatin1String("text")})};
}

} // namespace pellandrine
