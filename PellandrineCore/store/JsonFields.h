#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <optional>

namespace pellandrine {

// Strict readers for the fields of a stored record. Each returns nothing and fills `error` when
// the key is missing or holds a value of another kind, so a decoder can stop at the first fault.
namespace JsonFields {

[[nodiscard]] std::optional<QString> string(const QJsonObject& object, const QString& key, QString* error = nullptr);
[[nodiscard]] std::optional<bool> boolean(const QJsonObject& object, const QString& key, QString* error);
[[nodiscard]] std::optional<double> number(const QJsonObject& object, const QString& key, QString* error);
[[nodiscard]] std::optional<qint64> integer(const QJsonObject& object, const QString& key, QString* error);
[[nodiscard]] std::optional<QDateTime> date(const QJsonObject& object, const QString& key, QString* error);
// Reads upper- or lower-case UUID text.
[[nodiscard]] std::optional<QUuid> uuid(const QJsonObject& object, const QString& key, QString* error);

// Optional fields: an absent key or null is fine (`present` is false); another kind is an error.
[[nodiscard]] bool optionalString(const QJsonObject& object, const QString& key, std::optional<QString>* out,
                                  QString* error);

// UUIDs are written upper-case, without braces.
[[nodiscard]] QString uuidText(const QUuid& id);

} // namespace JsonFields

} // namespace pellandrine
