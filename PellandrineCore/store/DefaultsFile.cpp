/*
 * Converts between a hash of QVariant values and the tagged JSON object that is stored. On load,
 * decodeEntry judges each entry by itself and decode sorts it into the values or the unread
 * entries, so a bad one does not stop the rest. On save, kindOf picks the kind from the variant's
 * type, and nameOf and encodeValue produce the two members. These must agree: a new kind needs a
 * row in the name table, a case in both switches and a type in kindOf.
 */
#include "DefaultsFile.h"

#include "JsonDate.h"
#include "Saturating.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonValue>
#include <QtCore/QStringList>

#include <cmath>
#include <optional>

namespace pellandrine {

namespace DefaultsFileNames {

const QString kind = QStringLiteral("kind");
const QString value = QStringLiteral("value");

// Each kind with its name in the file.
struct KindName {
    DefaultsKind kind;
    QLatin1String name;
};
// Used in both directions, by nameOf and kindNamed. The names are part of the file format: after
// renaming one, entries saved under the old name would decode as an unknown kind.
constexpr KindName kindNames[] = {
    {DefaultsKind::Bool, QLatin1String("bool")},
    {DefaultsKind::Integer, QLatin1String("integer")},
    {DefaultsKind::Double, QLatin1String("double")},
    {DefaultsKind::String, QLatin1String("string")},
    {DefaultsKind::StringList, QLatin1String("stringList")},
    {DefaultsKind::Dictionary, QLatin1String("dictionary")},
    {DefaultsKind::Date, QLatin1String("date")},
    {DefaultsKind::Data, QLatin1String("data")},
};

QString nameOf(DefaultsKind kind)
{
    for (const KindName& entry : kindNames) {
        if (entry.kind == kind)
            return entry.name.toString();
    }
    // Reached only by a kind without a row in the table, which is undefined behaviour, not an
    // error the caller could handle.
    Q_UNREACHABLE();
    return {};
}

// The comparison is exact, so "Bool" is an unknown kind.
std::optional<DefaultsKind> kindNamed(const QString& name)
{
    for (const KindName& entry : kindNames) {
        if (entry.name == name)
            return entry.kind;
    }
    return std::nullopt;
}

// The conversions follow `kind` without checking the variant, so the kind has to come from kindOf
// for this same value.
QJsonValue encodeValue(DefaultsKind kind, const QVariant& value)
{
    switch (kind) {
    case DefaultsKind::Bool:
        return value.toBool();
    case DefaultsKind::Integer:
        return value.toLongLong();
    case DefaultsKind::Double:
        return value.toDouble();
    case DefaultsKind::String:
        return value.toString();
    case DefaultsKind::StringList:
        return QJsonArray::fromStringList(value.toStringList());
    case DefaultsKind::Dictionary:
        return QJsonObject::fromVariantMap(value.toMap());
    case DefaultsKind::Date:
        return JsonDate::encode(value.toDateTime());
    case DefaultsKind::Data:
        // JSON has no type for raw bytes; Base64 is plain ASCII, so the Latin-1 conversion loses
        // nothing.
        return QString::fromLatin1(value.toByteArray().toBase64());
    }
    Q_UNREACHABLE();
    return {};
}

// The value of one entry, or why it cannot be read.
struct Decoded {
    std::optional<QVariant> value;
    QString why;
};

// Checks from the outside in: an object, a textual kind, a known kind, then a value that fits it.
// Exactly one of `value` and `why` is filled. A missing "value" member reads as undefined, which
// fails the type test of every kind.
Decoded decodeEntry(const QJsonValue& entry)
{
    if (!entry.isObject())
        return {std::nullopt, QStringLiteral("not a {\"kind\", \"value\"} object")};
    const QJsonObject object = entry.toObject();
    const QJsonValue kindValue = object.value(kind);
    const QJsonValue stored = object.value(value);
    if (!kindValue.isString())
        return {std::nullopt, QStringLiteral("no kind")};
    const QString name = kindValue.toString();
    const auto misfit = [&name] { return Decoded{std::nullopt, QStringLiteral("not a value of kind \"%1\"").arg(name)}; };

    const std::optional<DefaultsKind> known = kindNamed(name);
    if (!known)
        return {std::nullopt, QStringLiteral("unknown kind \"%1\"").arg(name)};
    switch (*known) {
    case DefaultsKind::Bool:
        return stored.isBool() ? Decoded{QVariant(stored.toBool()), {}} : misfit();
    case DefaultsKind::Integer: {
        // A fraction is no integer (3.7 is not 3); a whole number beyond the 64-bit range is held
        // at its limit rather than wrapped to the other end.
        const double number = stored.toDouble(std::nan(""));
        if (!stored.isDouble() || !std::isfinite(number) || std::trunc(number) != number)
            return misfit();
        return {QVariant::fromValue(Saturating::toInt64(number)), {}};
    }
    case DefaultsKind::Double:
        // A whole number fits too: 3 under "double" comes back as a double, which the bare JSON
        // number could not tell.
        return stored.isDouble() && std::isfinite(stored.toDouble()) ? Decoded{QVariant(stored.toDouble()), {}}
                                                                     : misfit();
    case DefaultsKind::String:
        return stored.isString() ? Decoded{QVariant(stored.toString()), {}} : misfit();
    case DefaultsKind::StringList: {
        if (!stored.isArray())
            return misfit();
        QStringList list;
        for (const QJsonValue& element : stored.toArray()) {
            // One element that is not a string refuses the whole list; skipping it would lose it
            // at the next save.
            if (!element.isString())
                return misfit();
            list.append(element.toString());
        }
        return {QVariant(list), {}};
    }
    case DefaultsKind::Dictionary:
        return stored.isObject() ? Decoded{QVariant(stored.toObject().toVariantMap()), {}} : misfit();
    case DefaultsKind::Date:
        if (const auto date = stored.isString() ? JsonDate::decode(stored.toString()) : std::nullopt)
            return {QVariant(*date), {}};
        return misfit();
    case DefaultsKind::Data: {
        if (!stored.isString())
            return misfit();
        // By default Qt skips characters that are not Base64 and returns what is left, so damaged
        // data would pass as valid; this option makes it fail.
        const auto bytes = QByteArray::fromBase64Encoding(stored.toString().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
        return bytes ? Decoded{QVariant(*bytes), {}} : misfit();
    }
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace DefaultsFileNames

DefaultsFile DefaultsFile::decode(const QJsonObject& file)
{
    DefaultsFile decoded;
    for (auto it = file.constBegin(); it != file.constEnd(); ++it) {
        auto entry = DefaultsFileNames::decodeEntry(it.value());
        if (entry.value) {
            decoded.values.insert(it.key(), std::move(*entry.value));
        } else {
            // The raw entry is kept, not its parsed parts, so members other than "kind" and
            // "value" survive as well.
            decoded.unread.insert(it.key(), it.value());
            decoded.reasons.insert(it.key(), entry.why);
        }
    }
    return decoded;
}

QJsonObject DefaultsFile::encode(const QHash<QString, QVariant>& values, const QJsonObject& kept)
{
    // Starting from `kept` gives its entries precedence over `values`. A caller that sets a key
    // must therefore drop it from `kept` first, or the old entry is written again and the new
    // value is lost.
    QJsonObject object = kept;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (object.contains(it.key()))
            continue;
        const auto kind = kindOf(it.value());
        // An invalid QVariant ends here as well, so it removes nothing from `kept` and writes no
        // null.
        if (!kind)
            continue;
        object.insert(it.key(), QJsonObject{{DefaultsFileNames::kind, DefaultsFileNames::nameOf(*kind)},
                                            {DefaultsFileNames::value, DefaultsFileNames::encodeValue(*kind, it.value())}});
    }
    return object;
}

std::optional<DefaultsKind> DefaultsFile::kindOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return DefaultsKind::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        // All these widths share one kind, so the original type is not restored: an int 5 is
        // written as "integer" and decoded as a qint64. A float likewise comes back as a double.
        return DefaultsKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return DefaultsKind::Double;
    case QMetaType::QString:
        return DefaultsKind::String;
    case QMetaType::QStringList:
        return DefaultsKind::StringList;
    case QMetaType::QVariantMap:
        return DefaultsKind::Dictionary;
    case QMetaType::QDateTime:
        return DefaultsKind::Date;
    case QMetaType::QByteArray:
        return DefaultsKind::Data;
    default:
        return std::nullopt;
    }
}

} // namespace pellandrine
