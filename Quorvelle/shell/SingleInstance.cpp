#include "SingleInstance.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QDataStream>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

namespace quorvelle {

namespace {

// A hand-over is a handful of short strings; anything larger is not one of ours.
constexpr qint64 kMaxMessageBytes = 64 * 1024;

} // namespace

SingleInstance::SingleInstance(const QString& runtimeDir, QObject* parent)
    : QObject(parent)
    , m_runtimeDir(runtimeDir)
    , m_socketPath(runtimeDir + QStringLiteral("/quorvelle.socket"))
    , m_lock(runtimeDir + QStringLiteral("/quorvelle.lock"))
{
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::claim()
{
    if (pellandrine::makeFolder(m_runtimeDir))
        return false;
    // The lock decides who is first even when two starts race; the socket only carries messages.
    if (!m_lock.tryLock(0))
        return false;
    m_server = new QLocalServer(this);
    // Only our own user may connect: the socket file is created with mode 0600.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath))
        return true; // still the only instance, just unreachable for hand-overs
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return true;
}

bool SingleInstance::handOver(const QStringList& arguments, int timeoutMs) const
{
    QElapsedTimer elapsed;
    elapsed.start();
    QLocalSocket socket;
    // The first instance may still be starting; give it a moment to listen.
    while (true) {
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(200))
            break;
        if (elapsed.elapsed() > timeoutMs)
            return false;
        QThread::msleep(100);
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << arguments;
    socket.write(message);
    socket.flush();
    const bool written = socket.waitForBytesWritten(timeoutMs) || socket.bytesToWrite() == 0;
    // Wait for the other side to close, so the arguments have arrived before we exit.
    socket.waitForDisconnected(timeoutMs);
    return written;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kMaxMessageBytes) {
                socket->abort();
                return;
            }
            QDataStream in(socket);
            in.startTransaction();
            QStringList arguments;
            in >> arguments;
            if (!in.commitTransaction())
                return; // wait for the rest
            socket->disconnectFromServer();
            emit argumentsReceived(arguments);
        });
    }
}

} // namespace quorvelle
