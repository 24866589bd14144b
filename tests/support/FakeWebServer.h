#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <chrono>
#include <functional>
#include <optional>

namespace testing_support {

// A small HTTP/1.1 server on the loopback for the tests of web clients: it records each request's
// path and query as sent (and a POST's body) and answers from the test's handler. A handler that gives nothing holds
// the request open until the test answers it with respond(), so answers can arrive in any order,
// or never.
class FakeWebServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        // More header lines, each ending in "\r\n" ("Location: https://example.org/\r\n").
        QByteArray headers {};
        // A length announced above the body's: the body stops short and the connection stays open,
        // as a stalled transfer does (or closes, with `closeEarly`).
        std::optional<qint64> announcedLength = std::nullopt;
        bool closeEarly = false;
        // Above zero: the body goes out one byte at a time, one per interval.
        std::chrono::milliseconds trickle{0};
        // Not zero: the answer is streamed in chunks, the body then this many filler bytes after it
        // as fast as the client takes them; below zero, without end.
        qint64 flood = 0;
        // The connection is closed without a byte of an answer.
        bool closeUnanswered = false;

        [[nodiscard]] static Reply unanswered()
        {
            Reply reply;
            reply.closeUnanswered = true;
            return reply;
        }
    };
    // Gets the path and query as sent ("/v1/search?name=Paris&count=6").
    using Handler = std::function<std::optional<Reply>(const QString& target)>;

    // On a port of its choice, or on `port` (a stand-in started again where it was).
    explicit FakeWebServer(QObject* parent = nullptr, quint16 port = 0);
    ~FakeWebServer() override;

    // "http://127.0.0.1:<port>".
    [[nodiscard]] QUrl url() const;
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // Every request's target, in the order they came.
    [[nodiscard]] const QList<QString>& requests() const { return m_requests; }
    // Every request's body (empty for a GET), in the same order.
    [[nodiscard]] const QList<QByteArray>& bodies() const { return m_bodies; }
    // The requests held open, oldest first, by target.
    [[nodiscard]] QList<QString> held() const;
    // Answers the held request at `index` of held(); false when there is none.
    bool respond(qsizetype index, const Reply& reply);
    // Waits on the event loop until `count` requests have come, up to `timeoutMs`.
    bool waitForRequests(qsizetype count, int timeoutMs = 5000);

signals:
    void requested(const QString& target);

private:
    struct Held {
        QPointer<QTcpSocket> socket;
        QString target;
    };

    void read(QTcpSocket* socket);
    void send(QTcpSocket* socket, const Reply& reply) const;
    static void trickle(QTcpSocket* socket, QByteArray rest, std::chrono::milliseconds interval);
    static void flood(QTcpSocket* socket, qint64 remaining);

    QTcpServer m_server;
    Handler m_handler;
    QList<QString> m_requests;
    QList<QByteArray> m_bodies;
    QList<Held> m_held;
};

} // namespace testing_support
