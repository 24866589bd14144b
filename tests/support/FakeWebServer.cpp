#include "FakeWebServer.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtTest/QTest>

#include <memory>

namespace testing_support {

FakeWebServer::FakeWebServer(QObject* parent, quint16 port)
    : QObject(parent)
{
    m_server.listen(QHostAddress::LocalHost, port);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

FakeWebServer::~FakeWebServer() = default;

QUrl FakeWebServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void FakeWebServer::read(QTcpSocket* socket)
{
    // The head, then as many body bytes as it announces (a POST's).
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    const qsizetype headEnd = head.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        socket->setProperty("head", head);
        return;
    }
    qsizetype length = 0;
    for (const QByteArray& line : head.left(headEnd).split('\n')) {
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    if (head.size() < headEnd + 4 + length) {
        socket->setProperty("head", head);
        return;
    }
    socket->setProperty("head", QByteArray());
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QString target = requestLine.size() >= 2 ? QString::fromLatin1(requestLine.at(1)) : QString();
    m_bodies.append(head.mid(headEnd + 4, length));
    m_requests.append(target);
    emit requested(target);
    const std::optional<Reply> reply = m_handler ? m_handler(target) : std::optional<Reply>(Reply{404, {}});
    if (reply)
        send(socket, *reply);
    else
        m_held.append({socket, target});
}

QList<QString> FakeWebServer::held() const
{
    QList<QString> targets;
    for (const Held& held : m_held)
        targets.append(held.target);
    return targets;
}

bool FakeWebServer::respond(qsizetype index, const Reply& reply)
{
    if (index < 0 || index >= m_held.size())
        return false;
    const Held held = m_held.takeAt(index);
    if (!held.socket)
        return false;
    send(held.socket, reply);
    return true;
}

bool FakeWebServer::waitForRequests(qsizetype count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_requests.size() >= count; }, timeoutMs);
}

void FakeWebServer::send(QTcpSocket* socket, const Reply& reply) const
{
    if (reply.closeUnanswered) {
        socket->disconnectFromHost();
        return;
    }
    if (reply.flood != 0) {
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status)
                      + " Status\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
                      + "Connection: close\r\n" + reply.headers + "\r\n");
        if (!reply.body.isEmpty())
            socket->write(QByteArray::number(reply.body.size(), 16) + "\r\n" + reply.body + "\r\n");
        flood(socket, reply.flood);
        return;
    }
    const qint64 length = reply.announcedLength.value_or(reply.body.size());
    const QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n"
        + "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(length)
        + "\r\nConnection: close\r\n" + reply.headers + "\r\n";
    if (reply.trickle.count() > 0) {
        socket->write(head);
        trickle(socket, reply.body, reply.trickle);
        return;
    }
    socket->write(head + reply.body);
    if (length <= reply.body.size() || reply.closeEarly)
        socket->disconnectFromHost();
}

void FakeWebServer::trickle(QTcpSocket* socket, QByteArray rest, std::chrono::milliseconds interval)
{
    auto* timer = new QTimer(socket);
    timer->setInterval(interval);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, rest]() mutable {
        if (rest.isEmpty()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(rest.left(1));
        rest.remove(0, 1);
    });
    timer->start();
}

void FakeWebServer::flood(QTcpSocket* socket, qint64 remaining)
{
    // Written as the client takes it, so the stand-in holds a few chunks, not the whole stream.
    constexpr qint64 chunk = 64 * 1024;
    constexpr qint64 queued = 4 * chunk;
    const QByteArray filler = QByteArray::number(chunk, 16) + "\r\n" + QByteArray(chunk, ' ') + "\r\n";
    auto left = std::make_shared<qint64>(remaining);
    const auto pump = [socket, left, filler] {
        while (socket->bytesToWrite() < queued && *left != 0) {
            if (*left > 0 && *left < chunk) {
                socket->write(QByteArray::number(*left, 16) + "\r\n" + QByteArray(*left, ' ') + "\r\n");
                *left = 0;
            } else {
                socket->write(filler);
                if (*left > 0)
                    *left -= chunk;
            }
            if (*left == 0) {
                socket->write("0\r\n\r\n");
                socket->disconnectFromHost();
            }
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    pump();
}

} // namespace testing_support
