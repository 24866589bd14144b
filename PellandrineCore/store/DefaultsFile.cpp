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

// The file's kind name for a value, or nothing for a type the file has no kind for.
std::optional<QString> kindOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QStringLiteral("bool");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return QStringLiteral("integer");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("double");
    case QMetaType::QString:
        return QStringLiteral("string");
    case QMetaType::QStringList:
        return QStringLiteral("stringList");
    case QMetaType::QVariantMap:
        return QStringLiteral("dictionary");
    case QMetaType::QDateTime:
        return QStringLiteral("date");
    case QMetaType::QByteArray:
        return QStringLiteral("data");
    default:
        return std::nullopt;
    }
}

QJsonValue encodeValue(const QString& kind, const QVariant& value)
{
    if (kind == QLatin1String("bool"))
        return value.toBool();
    if (kind == QLatin1String("integer"))
        return value.toLongLong();
    if (kind == QLatin1String("double"))
        return value.toDouble();
    if (kind == QLatin1String("string"))
        return value.toString();
    if (kind == QLatin1String("stringList"))
        return QJsonArray::fromStringList(value.toStringList());
    if (kind == QLatin1String("dictionary"))
        return QJsonObject::fromVariantMap(value.toMap());
    if (kind == QLatin1String("date"))
        return JsonDate::encode(value.toDateTime());
    return QString::fromLatin1(value.toByteArray().toBase64());
}

// The value of one entry, or why it cannot be read.
struct Decoded {
    std::optional<QVariant> value;
    QString why;
};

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

    if (name == QLatin1String("bool"))
        return stored.isBool() ? Decoded{QVariant(stored.toBool()), {}} : misfit();
    if (name == QLatin1String("integer")) {
        // A fraction is no integer (3.7 is not 3); a whole number beyond the 64-bit range is held
        // at its limit rather than wrapped to the other end.
        const double number = stored.toDouble(std::nan(""));
        if (!stored.isDouble() || !std::isfinite(number) || std::trunc(number) != number)
            return misfit();
        return {QVariant::fromValue(Saturating::toInt64(number)), {}};
    }
    if (name == QLatin1String("double"))
        return stored.isDouble() && std::isfinite(stored.toDouble()) ? Decoded{QVariant(stored.toDouble()), {}}
                                                                     : misfit();
    if (name == QLatin1String("string"))
        return stored.isString() ? Decoded{QVariant(stored.toString()), {}} : misfit();
    if (name == QLatin1String("stringList")) {
        if (!stored.isArray())
            return misfit();
        QStringList list;
        for (const QJsonValue& element : stored.toArray()) {
            if (!element.isString())
                return misfit();
            list.append(element.toString());
        }
        return {QVariant(list), {}};
    }
    if (name == QLatin1String("dictionary"))
        return stored.isObject() ? Decoded{QVariant(stored.toObject().toVariantMap()), {}} : misfit();
    if (name == QLatin1String("date")) {
        if (const auto date = stored.isString() ? JsonDate::decode(stored.toString()) : std::nullopt)
            return {QVariant(*date), {}};
        return misfit();
    }
    if (name == QLatin1String("data")) {
        if (!stored.isString())
            return misfit();
        const auto bytes = QByteArray::fromBase64Encoding(stored.toString().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
        return bytes ? Decoded{QVariant(*bytes), {}} : misfit();
    }
    return {std::nullopt, QStringLiteral("unknown kind \"%1\"").arg(name)};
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
            decoded.unread.insert(it.key(), it.value());
            decoded.reasons.insert(it.key(), entry.why);
        }
    }
    return decoded;
}

QJsonObject DefaultsFile::encode(const QHash<QString, QVariant>& values, const QJsonObject& kept)
{
    QJsonObject object = kept;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (object.contains(it.key()))
            continue;
        const auto kind = DefaultsFileNames::kindOf(it.value());
        if (!kind)
            continue;
        object.insert(it.key(), QJsonObject{{DefaultsFileNames::kind, *kind},
                                            {DefaultsFileNames::value, DefaultsFileNames::encodeValue(*kind, it.value())}});
    }
    return object;
}

} // namespace pellandrine
