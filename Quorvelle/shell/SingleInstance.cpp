#include "SingleInstance.h"

#include "ShellLog.h"

#include <PellandrineCore/store/PrivateFolder.h>

#include <QtCore/QDataStream>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QVariant>
#include <QtCore/QtEndian>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <algorithm>
#include <cstring>

namespace quorvelle {

namespace {

// The receipt the running instance sends once it has the whole message.
constexpr char kSingleInstanceReceipt = '1';
constexpr qint64 kSingleInstanceHeader = 4;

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

void SingleInstance::release()
{
    if (m_server) {
        m_server->close();
        QLocalServer::removeServer(m_socketPath);
    }
    m_lock.unlock();
}

bool SingleInstance::claim()
{
    // Whoever else could write into the folder could take the lock or the socket and be handed a
    // later start's links.
    if (const std::optional<QString> problem = pellandrine::makePrivateFolder(m_runtimeDir)) {
        m_problem = *problem;
        return false;
    }
    // The lock decides who is first even when two starts race; the socket only carries messages.
    if (!m_lock.tryLock(0)) {
        qCDebug(lcShell) << "single instance: another start holds the lock";
        return false;
    }
    m_server = new QLocalServer(this);
    // Only our own user may connect: the socket file is created with mode 0600.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath)) {
        qCDebug(lcShell).noquote() << "single instance: first, but hand-overs cannot reach it:"
                                   << m_server->errorString();
        return true; // still the only instance, just unreachable for hand-overs
    }
    qCDebug(lcShell) << "single instance: first, listening for hand-overs";
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return true;
}

std::optional<QByteArray> SingleInstance::encode(const QStringList& arguments)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out << arguments;
    if (body.size() > kMaxMessageBytes)
        return std::nullopt;
    QByteArray message(kSingleInstanceHeader, '\0');
    qToBigEndian(quint32(body.size()), message.data());
    return message + body;
}

std::optional<QStringList> SingleInstance::decode(const QByteArray& body)
{
    // QDataStream's own reading of a list reserves room for the count it reads first; a count of
    // four billion would ask for that much memory. Each count and length is checked against what
    // is left of the body before anything is made from it.
    qsizetype at = 0;
    const auto take32 = [&](quint32* value) {
        if (body.size() - at < 4)
            return false;
        *value = qFromBigEndian<quint32>(body.constData() + at);
        at += 4;
        return true;
    };
    quint32 count = 0;
    if (!take32(&count) || count > quint32((body.size() - at) / 4))
        return std::nullopt;
    QStringList arguments;
    arguments.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        quint32 bytes = 0;
        if (!take32(&bytes))
            return std::nullopt;
        if (bytes == 0xFFFFFFFFu) { // a null string
            arguments.append(QString());
            continue;
        }
        if (bytes % 2 != 0 || bytes > quint64(body.size() - at))
            return std::nullopt;
        QString text(qsizetype(bytes / 2), Qt::Uninitialized);
        for (qsizetype c = 0; c < text.size(); ++c)
            text[c] = QChar(qFromBigEndian<quint16>(body.constData() + at + 2 * c));
        at += bytes;
        arguments.append(text);
    }
    if (at != body.size())
        return std::nullopt;
    return arguments;
}

SingleInstance::HandOver SingleInstance::handOver(const QStringList& arguments, int timeoutMs) const
{
    const std::optional<QByteArray> message = encode(arguments);
    if (!message)
        return HandOver::tooLong;
    QElapsedTimer elapsed;
    elapsed.start();
    const auto left = [&] { return std::max(1, int(timeoutMs - elapsed.elapsed())); };
    HandOver outcome = HandOver::noAnswer;
    // The first instance may still be starting, or busy dropping idle connections: connections it
    // closed unread are tried again while there is time. Once it read the message it answers.
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(std::min(200, left()))) {
            outcome = deliver(socket, *message, [&] { return timeoutMs - int(elapsed.elapsed()); });
            if (outcome != HandOver::refused)
                return outcome;
        } else {
            const bool refused = socket.error() == QLocalSocket::ConnectionRefusedError
                                 || socket.error() == QLocalSocket::ServerNotFoundError;
            outcome = refused ? HandOver::refused : HandOver::noAnswer;
        }
        if (elapsed.elapsed() + 100 > timeoutMs)
            return outcome;
        QThread::msleep(100);
    }
}

SingleInstance::HandOver SingleInstance::deliver(QLocalSocket& socket, const QByteArray& message,
                                                 const std::function<int()>& left)
{
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (socket.state() != QLocalSocket::ConnectedState)
            return HandOver::refused;
        if (left() <= 0 || !socket.waitForBytesWritten(std::max(1, left())))
            return socket.state() == QLocalSocket::ConnectedState ? HandOver::noAnswer : HandOver::refused;
    }
    // Delivered only once the running instance says it has the whole message.
    while (socket.bytesAvailable() < 1) {
        if (socket.state() != QLocalSocket::ConnectedState)
            return HandOver::refused;
        if (left() <= 0)
            return HandOver::unconfirmed;
        socket.waitForReadyRead(std::max(1, left()));
    }
    char receipt = 0;
    socket.getChar(&receipt);
    return receipt == kSingleInstanceReceipt ? HandOver::delivered : HandOver::refused;
}

QString SingleInstance::describe(HandOver failure)
{
    switch (failure) {
    case HandOver::delivered:
        return {};
    case HandOver::noAnswer:
        return QStringLiteral("Quorvelle is already running but did not answer; nothing was handed over to it.");
    case HandOver::unconfirmed:
        return QStringLiteral("Quorvelle is already running but did not confirm the hand-over in time; it may still "
                              "act on it once it answers again.");
    case HandOver::refused:
        return QStringLiteral("Quorvelle is already running but refused the hand-over; nothing was handed over to it.");
    case HandOver::tooLong:
        return QStringLiteral("The arguments are too long to hand over to the running Quorvelle; nothing was "
                              "handed over to it.");
    }
    return {};
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Full: a flood of connections must not take every file descriptor we have. The oldest
        // goes, so a real start among the flood is still heard.
        m_pending.removeAll(nullptr);
        while (m_pending.size() >= kMaxConnections)
            drop(m_pending.takeFirst());
        m_pending.append(socket);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // A whole message within the limit, or the connection goes.
        QTimer::singleShot(kIdleLimit, socket, [this, socket] { drop(socket); });
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket* socket)
{
    if (socket->property("answered").toBool())
        return;
    if (socket->bytesAvailable() < kSingleInstanceHeader)
        return;
    char header[kSingleInstanceHeader];
    socket->peek(header, kSingleInstanceHeader);
    const quint32 size = qFromBigEndian<quint32>(header);
    if (size > kMaxMessageBytes) {
        drop(socket);
        return;
    }
    if (socket->bytesAvailable() < kSingleInstanceHeader + qint64(size))
        return; // wait for the rest
    socket->skip(kSingleInstanceHeader);
    const std::optional<QStringList> arguments = decode(socket->read(size));
    if (!arguments) {
        drop(socket);
        return;
    }
    socket->setProperty("answered", true);
    m_pending.removeAll(socket);
    socket->write(&kSingleInstanceReceipt, 1);
    socket->flush();
    socket->disconnectFromServer();
    emit argumentsReceived(*arguments);
}

int SingleInstance::connectionCount() const
{
    return int(std::count_if(m_pending.cbegin(), m_pending.cend(),
                             [](const QPointer<QLocalSocket>& socket) { return !socket.isNull(); }));
}

void SingleInstance::drop(QLocalSocket* socket)
{
    if (!socket || socket->property("answered").toBool())
        return;
    m_pending.removeAll(socket);
    socket->abort();
    socket->deleteLater();
}

} // namespace quorvelle
