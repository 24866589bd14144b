#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QLatin1String>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <initializer_list>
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

// The members of `object` under keys other than `known`: what a newer version (or the user) put
// there. A record keeps them and writes them back, so a run of this version loses none of it.
[[nodiscard]] QJsonObject unknownKeys(const QJsonObject& object, std::initializer_list<QLatin1String> known);
// `record` with the members of `unknown` added under every key the record does not write itself.
[[nodiscard]] QJsonObject withUnknownKeys(QJsonObject record, const QJsonObject& unknown);

// UUIDs are written upper-case, without braces.
[[nodiscard]] QString uuidText(const QUuid& id);

} // namespace JsonFields

} // namespace pellandrine
