#include "FileManagerReveal.h"

#include <PellandrineCore/clipboard/FileURIList.h>

#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>

namespace quorvelle {

FileManagerReveal::FileManagerReveal(
    const QDBusConnection& bus, Workspace& workspace, std::chrono::milliseconds limit, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_workspace(workspace)
    , m_limit(limit)
{
}

void FileManagerReveal::reveal(const QString& path, std::function<void(bool shown)> done)
{
    if (!m_bus.isConnected()) {
        // Later, as an answer from the bus would come: the caller never sees the folder open inside its call.
        QMetaObject::invokeMethod(
            this, [this, path, done = std::move(done)] { openContainingFolder(path, done); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // No startup id: we have no launch feedback of our own for the file manager to end.
    // The item's URI as file managers write it: each byte a path may not hold escaped.
    call << QStringList{QString::fromLatin1(pellandrine::FileURIList::uri(path))} << QString();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, int(m_limit.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, path, done = std::move(done)](QDBusPendingCallWatcher* answer) {
            answer->deleteLater();
            const QDBusPendingReply<> reply = *answer;
            if (reply.isError())
                openContainingFolder(path, done);
            else if (done)
                done(true);
        });
}

void FileManagerReveal::openContainingFolder(const QString& path, const std::function<void(bool shown)>& done)
{
    // The workspace answers later, as the bus would: the caller never hears inside its call.
    m_workspace.openFile(QFileInfo(path).absolutePath(), [done](Workspace::OpenOutcome outcome) {
        if (done)
            done(outcome == Workspace::OpenOutcome::Opened);
    });
}

} // namespace quorvelle
