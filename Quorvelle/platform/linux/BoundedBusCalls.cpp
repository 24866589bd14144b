#include "BoundedBusCalls.h"

#include <QtCore/QByteArrayList>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>

#include <algorithm>

namespace quorvelle {

namespace {

// More than any real machine lists; a service that lists more is cut off there.
constexpr int kBoundedBusCallsMostObjects = 4096;

QVariant boundedBusPlain(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return boundedBusPlain(value.value<QDBusVariant>().variant());
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return value;
    const auto argument = value.value<QDBusArgument>();
    const QString signature = argument.currentSignature();
    if (signature == QStringLiteral("aay")) {
        QByteArrayList list;
        argument.beginArray();
        while (!argument.atEnd() && list.size() < 64) {
            QByteArray bytes;
            argument >> bytes;
            list.append(bytes.left(4096));
        }
        argument.endArray();
        return QVariant::fromValue(list);
    }
    if (signature == QStringLiteral("ao"))
        return BoundedBusCalls::objectPaths(value);
    return {};
}

QVariantMap boundedBusPlainMap(const QVariantMap& map)
{
    QVariantMap plain;
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        const QVariant value = boundedBusPlain(entry.value());
        if (value.isValid())
            plain.insert(entry.key(), value);
    }
    return plain;
}

} // namespace

BoundedBusCalls::BoundedBusCalls(const QString& busAddress, QString service, std::chrono::milliseconds budget)
    : m_connection(std::make_unique<QDBusConnection>(
          busAddress.isEmpty() ? QDBusConnection::systemBus()
                               // Named by the address: a name already taken returns that connection.
                               : QDBusConnection::connectToBus(busAddress, QStringLiteral("quorvelle-readers ") + busAddress)))
    , m_service(std::move(service))
    , m_deadline(budget)
{
}

BoundedBusCalls::~BoundedBusCalls() = default;

int BoundedBusCalls::timeoutFor(std::optional<std::chrono::milliseconds> longest) const
{
    const qint64 cap = longest ? qint64(longest->count()) : 1000;
    return int(std::clamp<qint64>(m_deadline.remainingTime(), 1, cap));
}

std::optional<QVariant> BoundedBusCalls::call(const QString& path, const QString& interface, const QString& method,
                                              const QVariantList& arguments,
                                              std::optional<std::chrono::milliseconds> longest)
{
    if (!m_connection->isConnected() || m_deadline.hasExpired())
        return std::nullopt;
    QDBusMessage message = QDBusMessage::createMethodCall(m_service, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = m_connection->call(message, QDBus::Block, timeoutFor(longest));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst();
}

bool BoundedBusCalls::succeeds(const QString& path, const QString& interface, const QString& method,
                               const QVariantList& arguments, std::chrono::milliseconds longest)
{
    if (!m_connection->isConnected() || m_deadline.hasExpired())
        return false;
    QDBusMessage message = QDBusMessage::createMethodCall(m_service, path, interface, method);
    message.setArguments(arguments);
    return m_connection->call(message, QDBus::Block, timeoutFor(longest)).type() == QDBusMessage::ReplyMessage;
}

std::optional<BoundedBusCalls::Objects> BoundedBusCalls::managedObjects(const QString& path)
{
    const auto reply = call(path, QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"));
    if (!reply || reply->metaType() != QMetaType::fromType<QDBusArgument>())
        return std::nullopt;
    const auto argument = reply->value<QDBusArgument>();
    if (argument.currentSignature() != QStringLiteral("a{oa{sa{sv}}}"))
        return std::nullopt;
    Objects objects;
    argument.beginMap();
    while (!argument.atEnd() && objects.size() < kBoundedBusCallsMostObjects) {
        argument.beginMapEntry();
        QDBusObjectPath object;
        argument >> object;
        QMap<QString, QVariantMap> interfaces;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            QString name;
            QVariantMap properties;
            argument >> name >> properties;
            argument.endMapEntry();
            interfaces.insert(name, boundedBusPlainMap(properties));
        }
        argument.endMap();
        argument.endMapEntry();
        objects.insert(object.path(), interfaces);
    }
    argument.endMap();
    return objects;
}

std::optional<QVariantMap> BoundedBusCalls::allProperties(const QString& path, const QString& interface)
{
    const auto reply = call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"), {interface});
    if (!reply || reply->metaType() != QMetaType::fromType<QDBusArgument>())
        return std::nullopt;
    const auto argument = reply->value<QDBusArgument>();
    if (argument.currentSignature() != QStringLiteral("a{sv}"))
        return std::nullopt;
    QVariantMap properties;
    argument >> properties;
    return boundedBusPlainMap(properties);
}

QStringList BoundedBusCalls::objectPaths(const QVariant& reply)
{
    if (reply.metaType() != QMetaType::fromType<QDBusArgument>())
        return {};
    const auto argument = reply.value<QDBusArgument>();
    if (argument.currentSignature() != QStringLiteral("ao"))
        return {};
    QStringList paths;
    argument.beginArray();
    while (!argument.atEnd() && paths.size() < kBoundedBusCallsMostObjects) {
        QDBusObjectPath path;
        argument >> path;
        paths.append(path.path());
    }
    argument.endArray();
    return paths;
}

} // namespace quorvelle
