#pragma once

#include "platform/FileReveal.h"
#include "platform/Workspace.h"

#include <QtCore/QObject>
#include <QtDBus/QDBusConnection>

#include <chrono>

namespace quorvelle {

// Reveals a file through the file manager's org.freedesktop.FileManager1.ShowItems on the session
// bus. The call is asynchronous; when no file manager offers the interface, it answers an error or
// does not answer within `limit`, the containing folder is opened through the workspace's default
// application for folders instead, so the user ends up in front of the file, or hears that
// nothing on this desktop shows folders.
class FileManagerReveal final : public QObject, public FileReveal {
    Q_OBJECT
public:
    explicit FileManagerReveal(const QDBusConnection& bus, Workspace& workspace,
                               std::chrono::milliseconds limit = std::chrono::milliseconds(20000),
                               QObject* parent = nullptr);

    void reveal(const QString& path, std::function<void(bool shown)> done) override;

private:
    void openContainingFolder(const QString& path, const std::function<void(bool shown)>& done);

    QDBusConnection m_bus;
    Workspace& m_workspace;
    std::chrono::milliseconds m_limit;
};

} // namespace quorvelle
