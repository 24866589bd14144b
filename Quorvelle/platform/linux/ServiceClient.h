#pragma once

#include <PellandrineCore/web/WebOutcome.h>

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <chrono>
#include <functional>
#include <variant>

namespace quorvelle {

class SystemLog;

// The HTTP client of the services the user runs for us: the chat server that answers Ask Buddy and
// Disk Doctor, and the translation service. A server there may be slow, stuck or broken, so every
// request is bounded whole:
// - a deadline from the request to the last byte of the answer (a server that trickles a byte now
//   and then runs out of time like one that never answers);
// - a bound on the answer's size, counted as it arrives, streamed or not: the connection is closed
//   past it, so a stream without end holds no more than the socket's small buffer (WebTransfer);
// - it ends, without an answer, when its context goes, at cancelAll(), and at quit;
// - a redirect is not followed: it would carry the user's text to an address nobody checked.
// Answers come back on the main thread, once per request.
class ServiceClient final : public QObject {
    Q_OBJECT
public:
    struct Limits {
        std::chrono::milliseconds deadline;
        qint64 maxBytes;
    };
    // A complete answer, whatever its status; the caller reads error statuses' bodies.
    struct Response {
        int status = 0;
        QByteArray body;
    };
    // Why there is no answer, and the sentence the user reads of it.
    struct Failure {
        pellandrine::WebAttempt attempt;
        QString description;
    };
    using Result = std::variant<Response, Failure>;
    using Done = std::function<void(Result result)>;

    // `service` names the server in the failures' sentences ("The language model").
    [[nodiscard]] const QString& service() const { return m_service; }
    explicit ServiceClient(QString service, SystemLog* log = nullptr, QObject* parent = nullptr);
    ~ServiceClient() override;

    void get(const QUrl& url, Limits limits, QObject* context, Done done);
    void postJson(const QUrl& url, const QByteArray& body, Limits limits, QObject* context, Done done);

    // A deadline the user set, in seconds (1 to 3600, for a server slower than the default allows),
    // or `fallback` when it is unset (0) or out of range.
    [[nodiscard]] static std::chrono::milliseconds deadline(qint64 seconds, std::chrono::milliseconds fallback);

    // Ends every request in flight; none of them answers.
    void cancelAll();
    [[nodiscard]] int inFlight() const { return m_inFlight; }

private:
    void send(const QUrl& url, const QByteArray& method, const QByteArray& body, Limits limits, QObject* context,
              Done done);

    QString m_service;
    SystemLog* m_log;
    int m_inFlight = 0;
};

} // namespace quorvelle
