/*
 * Turns a collection into JSON and back, and hashes it. Keys that reading does not know travel in
 * `unknownKeys` and are merged in again on writing.
 */
#include "ClipCollection.h"

#include <PellandrineCore/store/JsonFields.h>

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonObject>

namespace pellandrine {

QJsonValue ClipCollection::toJson() const
{
    return JsonFields::withUnknownKeys(
        QJsonObject{{QStringLiteral("id"), JsonFields::uuidText(id)}, {QStringLiteral("name"), name}}, unknownKeys);
}

std::optional<ClipCollection> ClipCollection::fromJson(const QJsonValue& json, QString* error)
{
    if (!json.isObject()) {
        if (error)
            *error = QStringLiteral("expected a collection object");
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    auto id = JsonFields::uuid(object, QStringLiteral("id"), error);
    // Read only once the id is good, so `error` keeps the message about the id.
    auto name = id ? JsonFields::string(object, QStringLiteral("name"), error) : std::nullopt;
    if (!id || !name)
        return std::nullopt;
    // A key read above has to be listed here too, or it would also be kept as unknown.
    return ClipCollection{*id, *name, JsonFields::unknownKeys(object, {QLatin1String("id"), QLatin1String("name")})};
}

size_t qHash(const ClipCollection& collection, size_t seed)
{
    return qHashMulti(seed, collection.id, collection.name, collection.unknownKeys);
}

} // namespace pellandrine
