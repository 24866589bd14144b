#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <optional>

namespace pellandrine {

// A named group of clips; a clip belongs to it when its `collectionIDs` hold `id`.
struct ClipCollection {
    QUuid id;
    // As the user entered it.
    QString name;
    // Keys of the collection's object that this version does not know, written back as they were.
    QJsonObject unknownKeys = {};

    bool operator==(const ClipCollection&) const = default;

    [[nodiscard]] QJsonValue toJson() const;
    [[nodiscard]] static std::optional<ClipCollection> fromJson(const QJsonValue& json, QString* error);
};

[[nodiscard]] size_t qHash(const ClipCollection& collection, size_t seed = 0);

} // namespace pellandrine
