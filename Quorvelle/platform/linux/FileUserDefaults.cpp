#include "FileUserDefaults.h"

#include <PellandrineCore/store/JsonDate.h>

#include <QtCore/QJsonArray>

namespace quorvelle {

namespace {

const QString kKind = QStringLiteral("kind");
const QString kValue = QStringLiteral("value");

QString kindName(UserDefaults::Kind kind)
{
    switch (kind) {
    case UserDefaults::Kind::Bool: return QStringLiteral("bool");
    case UserDefaults::Kind::Integer: return QStringLiteral("integer");
    case UserDefaults::Kind::Double: return QStringLiteral("double");
    case UserDefaults::Kind::String: return QStringLiteral("string");
    case UserDefaults::Kind::StringList: return QStringLiteral("stringList");
    case UserDefaults::Kind::Dictionary: return QStringLiteral("dictionary");
    case UserDefaults::Kind::Date: return QStringLiteral("date");
    case UserDefaults::Kind::Data: return QStringLiteral("data");
    }
    return {};
}

QJsonValue encodeValue(UserDefaults::Kind kind, const QVariant& value)
{
    switch (kind) {
    case UserDefaults::Kind::Bool: return value.toBool();
    case UserDefaults::Kind::Integer: return value.toLongLong();
    case UserDefaults::Kind::Double: return value.toDouble();
    case UserDefaults::Kind::String: return value.toString();
    case UserDefaults::Kind::StringList: return QJsonArray::fromStringList(value.toStringList());
    case UserDefaults::Kind::Dictionary: return QJsonObject::fromVariantMap(value.toMap());
    case UserDefaults::Kind::Date: return pellandrine::JsonDate::encode(value.toDateTime());
    case UserDefaults::Kind::Data: return QString::fromLatin1(value.toByteArray().toBase64());
    }
    return {};
}

std::optional<QVariant> decodeValue(const QString& kind, const QJsonValue& value)
{
    if (kind == QLatin1String("bool") && value.isBool())
        return QVariant(value.toBool());
    if (kind == QLatin1String("integer") && value.isDouble())
        return QVariant::fromValue(static_cast<qint64>(value.toDouble()));
    if (kind == QLatin1String("double") && value.isDouble())
        return QVariant(value.toDouble());
    if (kind == QLatin1String("string") && value.isString())
        return QVariant(value.toString());
    if (kind == QLatin1String("stringList") && value.isArray()) {
        QStringList list;
        for (const auto& element : value.toArray()) {
            if (!element.isString())
                return std::nullopt;
            list.append(element.toString());
        }
        return QVariant(list);
    }
    if (kind == QLatin1String("dictionary") && value.isObject())
        return QVariant(value.toObject().toVariantMap());
    if (kind == QLatin1String("date") && value.isString()) {
        if (auto date = pellandrine::JsonDate::decode(value.toString()))
            return QVariant(*date);
        return std::nullopt;
    }
    if (kind == QLatin1String("data") && value.isString())
        return QVariant(QByteArray::fromBase64(value.toString().toLatin1()));
    return std::nullopt;
}

} // namespace

FileUserDefaults::FileUserDefaults(const QString& path, SystemLog& log, QObject* parent)
    : UserDefaults(parent)
    , m_store(path)
    , m_log(log)
{
    auto loaded = m_store.read();
    if (!loaded) {
        pellandrine::setAsideUnreadable(path, loaded.error().describe(), QDateTime::currentDateTimeUtc(),
                                        m_log.failureLog());
        return;
    }
    if (!loaded.value())
        return;
    if (!loaded.value()->isObject()) {
        pellandrine::setAsideUnreadable(path, QStringLiteral("not a JSON object"), QDateTime::currentDateTimeUtc(),
                                        m_log.failureLog());
        return;
    }
    restore(decode(loaded.value()->toObject()));
}

QJsonObject FileUserDefaults::encode(const QHash<QString, QVariant>& values)
{
    QJsonObject object;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const auto kind = kindOf(it.value());
        if (!kind)
            continue;
        object.insert(it.key(), QJsonObject{{kKind, kindName(*kind)}, {kValue, encodeValue(*kind, it.value())}});
    }
    return object;
}

QHash<QString, QVariant> FileUserDefaults::decode(const QJsonObject& object)
{
    QHash<QString, QVariant> values;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const auto entry = it.value().toObject();
        if (auto value = decodeValue(entry.value(kKind).toString(), entry.value(kValue)))
            values.insert(it.key(), *value);
    }
    return values;
}

void FileUserDefaults::persist()
{
    if (auto error = m_store.write(encode(values())))
        m_log.write(QStringLiteral("cannot save settings"), error->describe());
}

} // namespace quorvelle
