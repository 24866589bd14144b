/*
 * Reads typed members out of a JSON object and carries members a record does not know through a
 * rewrite. The readers check a value's kind before converting it, because Qt's conversions give a
 * default for a wrong kind, and they report a mismatch through one shared helper. What unknownKeys
 * collects while decoding is meant for withUnknownKeys while encoding.
 */
#include "JsonFields.h"

#include "JsonDate.h"
#include "Saturating.h"

#include <QtCore/QJsonValue>

#include <algorithm>
#include <cmath>

namespace pellandrine::JsonFields {

namespace {

// Returns false in every case, so optionalString can return the call itself; a null `error` just
// drops the message.
bool fail(QString* error, const QString& key, const char* expected)
{
    if (error)
        *error = QStringLiteral("key \"%1\": expected %2").arg(key, QLatin1String(expected));
    return false;
}

} // namespace

std::optional<QString> string(const QJsonObject& object, const QString& key, QString* error)
{
    const auto value = object.value(key);
    // A missing key gives an undefined value, which fails this test as a wrong kind does, with the
    // same message.
    if (!value.isString()) {
        fail(error, key, "a string");
        return std::nullopt;
    }
    return value.toString();
}

std::optional<bool> boolean(const QJsonObject& object, const QString& key, QString* error)
{
    const auto value = object.value(key);
    if (!value.isBool()) {
        fail(error, key, "a boolean");
        return std::nullopt;
    }
    return value.toBool();
}

std::optional<double> number(const QJsonObject& object, const QString& key, QString* error)
{
    const auto value = object.value(key);
    if (!value.isDouble()) {
        fail(error, key, "a number");
        return std::nullopt;
    }
    return value.toDouble();
}

std::optional<qint64> integer(const QJsonObject& object, const QString& key, QString* error)
{
    const auto value = object.value(key);
    const double number = value.toDouble();
    // Up to 2^53 a double holds every whole number exactly; beyond it neighbours merge, so larger
    // values are refused. 3.0 passes as 3, while 1.5 fails because it truncates to 1.
    if (!value.isDouble() || std::trunc(number) != number || std::abs(number) > 9007199254740992.0) {
        fail(error, key, "an integer");
        return std::nullopt;
    }
    return Saturating::toInt64(number);
}

std::optional<QDateTime> date(const QJsonObject& object, const QString& key, QString* error)
{
    const auto value = object.value(key);
    if (value.isString()) {
        if (auto parsed = JsonDate::decode(value.toString()))
            return parsed;
    }
    fail(error, key, "a date as YYYY-MM-DDTHH:MM:SSZ");
    return std::nullopt;
}

std::optional<QUuid> uuid(const QJsonObject& object, const QString& key, QString* error)
{
    const auto value = object.value(key);
    if (value.isString()) {
        // Text that QUuid cannot parse becomes the null id, so the null test below refuses it.
        const QUuid id(value.toString());
        // QUuid accepts braces too; our files never have them, so insist on the bare 36 characters.
        if (!id.isNull() && value.toString().size() == 36)
            return id;
    }
    fail(error, key, "a UUID");
    return std::nullopt;
}

bool optionalString(const QJsonObject& object, const QString& key, std::optional<QString>* out, QString* error)
{
    const auto value = object.value(key);
    // Absent and null both clear `out` and count as success; on an error `out` keeps what it held.
    if (value.isUndefined() || value.isNull()) {
        out->reset();
        return true;
    }
    if (!value.isString())
        return fail(error, key, "a string or null");
    *out = value.toString();
    return true;
}

QJsonObject unknownKeys(const QJsonObject& object, std::initializer_list<QLatin1String> known)
{
    QJsonObject unknown;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = it.key();
        const bool isKnown
            = std::any_of(known.begin(), known.end(), [&key](QLatin1String name) { return key == name; });
        if (!isKnown)
            unknown.insert(key, it.value());
    }
    return unknown;
}

// The record's own members win: {a:1} with unknown {a:2, b:3} gives {a:1, b:3}. `record` is a
// copy, so the caller's object stays unchanged.
QJsonObject withUnknownKeys(QJsonObject record, const QJsonObject& unknown)
{
    for (auto it = unknown.constBegin(); it != unknown.constEnd(); ++it)
        if (!record.contains(it.key()))
            record.insert(it.key(), it.value());
    return record;
}

QString uuidText(const QUuid& id)
{
    // QUuid writes lower-case hex, hence toUpper; without braces the text has the 36 characters
    // uuid() insists on.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace pellandrine::JsonFields
