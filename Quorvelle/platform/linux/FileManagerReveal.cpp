#include "FileManagerReveal.h"

#include <PellandrineCore/clipboard/FileURIList.h>
#include <PellandrineCore/store/PathBytes.h>

#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtGui/QDesktopServices>

namespace quorvelle {

FileManagerReveal::FileManagerReveal(const QDBusConnection& bus, std::chrono::milliseconds limit, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_limit(limit)
{
}

void FileManagerReveal::reveal(const QString& path)
{
    if (!m_bus.isConnected()) {
        // Later, as an answer from the bus would come: the caller never sees the folder open inside its call.
        QMetaObject::invokeMethod(this, [path] { openContainingFolder(path); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // No startup id: we have no launch feedback of our own for the file manager to end.
    // The item's URI as file managers write it: each byte a path may not hold escaped.
    call << QStringList{QString::fromLatin1(pellandrine::FileURIList::uri(path))} << QString();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, int(m_limit.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [path](QDBusPendingCallWatcher* answer) {
        answer->deleteLater();
        const QDBusPendingReply<> reply = *answer;
        if (reply.isError())
            openContainingFolder(path);
    });
}

void FileManagerReveal::openContainingFolder(const QString& path)
{
    QDesktopServices::openUrl(pellandrine::PathBytes::url(QFileInfo(path).absolutePath()));
}

} // namespace quorvelle
