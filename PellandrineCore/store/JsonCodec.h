#pragma once

#include <QtCore/QJsonArray>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// How a stored type becomes JSON and back. A record type provides
//   QJsonValue toJson() const;
//   static std::optional<T> fromJson(const QJsonValue&, QString* error);
// Lists and optionals of such types are handled here, so a store can hold "a list of clips" or
// "a cache that may hold nothing" without more code.
template <typename T>
struct JsonCodec {
    static QJsonValue encode(const T& value) { return value.toJson(); }
    static std::optional<T> decode(const QJsonValue& json, QString* error) { return T::fromJson(json, error); }
};

template <typename T>
struct JsonCodec<QList<T>> {
    static QJsonValue encode(const QList<T>& list)
    {
        QJsonArray array;
        for (const auto& element : list)
            array.append(JsonCodec<T>::encode(element));
        return array;
    }
    static std::optional<QList<T>> decode(const QJsonValue& json, QString* error)
    {
        if (!json.isArray()) {
            if (error)
                *error = QStringLiteral("expected an array");
            return std::nullopt;
        }
        QList<T> list;
        const auto array = json.toArray();
        list.reserve(array.size());
        for (const auto& element : array) {
            auto decoded = JsonCodec<T>::decode(element, error);
            if (!decoded)
                return std::nullopt;
            list.append(std::move(*decoded));
        }
        return list;
    }
};

template <typename T>
struct JsonCodec<std::optional<T>> {
    static QJsonValue encode(const std::optional<T>& value)
    {
        return value ? JsonCodec<T>::encode(*value) : QJsonValue(QJsonValue::Null);
    }
    static std::optional<std::optional<T>> decode(const QJsonValue& json, QString* error)
    {
        if (json.isNull())
            return std::optional<T>();
        auto decoded = JsonCodec<T>::decode(json, error);
        if (!decoded)
            return std::nullopt;
        return std::optional<T>(std::move(*decoded));
    }
};

template <>
struct JsonCodec<QJsonValue> {
    static QJsonValue encode(const QJsonValue& value) { return value; }
    static std::optional<QJsonValue> decode(const QJsonValue& json, QString*) { return json; }
};

} // namespace pellandrine
