#pragma once

#include "platform/FileReveal.h"

#include <QtCore/QObject>
#include <QtDBus/QDBusConnection>

#include <chrono>

namespace quorvelle {

// Reveals a file through the file manager's org.freedesktop.FileManager1.ShowItems on the session
// bus. The call is asynchronous; when no file manager offers the interface, it answers an error or
// does not answer within `limit`, the containing folder is opened through the desktop's default
// handler instead, so the user always ends up in front of the file.
class FileManagerReveal final : public QObject, public FileReveal {
    Q_OBJECT
public:
    explicit FileManagerReveal(const QDBusConnection& bus,
                               std::chrono::milliseconds limit = std::chrono::milliseconds(20000),
                               QObject* parent = nullptr);

    void reveal(const QString& path) override;

private:
    static void openContainingFolder(const QString& path);

    QDBusConnection m_bus;
    std::chrono::milliseconds m_limit;
};

} // namespace quorvelle
