#pragma once

#include <QtCore/QDeadlineTimer>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

class QDBusConnection;

namespace quorvelle {

// Blocking calls to one D-Bus service, made off the main thread, all within one overall deadline,
// so a service that stopped answering holds a reading up for at most that long. Replies of the
// wrong shape count as no reply. Values come back as plain Qt values: object paths as texts, byte
// strings as QByteArray, lists of byte strings as QByteArrayList; other nested values are dropped.
class BoundedBusCalls {
public:
    using Objects = QMap<QString, QMap<QString, QVariantMap>>;

    // `busAddress` empty for the system bus.
    BoundedBusCalls(const QString& busAddress, QString service, std::chrono::milliseconds budget);
    ~BoundedBusCalls();

    // The first reply argument; nothing on an error, a time-out or an empty reply.
    [[nodiscard]] std::optional<QVariant> call(const QString& path, const QString& interface, const QString& method,
                                               const QVariantList& arguments = {},
                                               std::optional<std::chrono::milliseconds> longest = std::nullopt);
    // Whether the call was answered without an error.
    [[nodiscard]] bool succeeds(const QString& path, const QString& interface, const QString& method,
                                const QVariantList& arguments, std::chrono::milliseconds longest);
    // org.freedesktop.DBus.ObjectManager.GetManagedObjects at `path`.
    [[nodiscard]] std::optional<Objects> managedObjects(const QString& path);
    // org.freedesktop.DBus.Properties.GetAll.
    [[nodiscard]] std::optional<QVariantMap> allProperties(const QString& path, const QString& interface);
    // A reply of object paths ("ao"), as texts.
    [[nodiscard]] static QStringList objectPaths(const QVariant& reply);

private:
    [[nodiscard]] int timeoutFor(std::optional<std::chrono::milliseconds> longest) const;

    std::unique_ptr<QDBusConnection> m_connection;
    QString m_service;
    QDeadlineTimer m_deadline;
};

} // namespace quorvelle
