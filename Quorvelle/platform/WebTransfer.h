#pragma once

#include <PellandrineCore/web/HttpAnswerReader.h>
#include <PellandrineCore/web/WebOutcome.h>

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QTcpSocket;
class QTimer;

namespace quorvelle {

// One HTTP/1.1 exchange read on a socket of our own. Qt's HTTP layer reads a chunked answer for as
// long as its socket has data and keeps it all, whatever read buffer the reply was given, and an
// abort waits until that reading stops: a server that streams without end fills memory. Here the
// socket's own buffer is bounded, so a peer that sends faster than we read is held back by TCP,
// and the connection is closed the moment the answer passes its bound or its time.
//
// Bodies come as they are sent (Content-Length, chunked, or up to the close); no compression is
// asked for. The transfer ends once, through `done`, on the main thread, unless it is deleted
// first (its owner gone, a cancel): then nothing is called and the connection is closed.
class WebTransfer final : public QObject {
    Q_OBJECT
public:
    // Which redirects are followed; `report` hands the 3xx answer to the caller as it is.
    enum class Redirects { report, sameOrigin, noLessSafe, httpsOnly };

    struct Request {
        QUrl url;
        QByteArray method = QByteArrayLiteral("GET");
        QByteArray body = {};
        QByteArray contentType = {};
        // From the request to the answer's last byte; zero: none.
        std::chrono::milliseconds deadline{0};
        // No byte in either direction for this long; zero: none.
        std::chrono::milliseconds idle{0};
        // The largest body taken (the announced length included).
        qint64 maxBytes = 0;
        Redirects redirects = Redirects::report;
        int maxRedirects = 5;
    };

    using Outcome = pellandrine::WebOutcome;

    struct Result {
        Outcome outcome = Outcome::complete;
        // The last answer's status; 0 before any came.
        int status = 0;
        // The whole body when no sink took it; empty unless complete.
        QByteArray body;
        // For unreachable and notStored: the system's words.
        QString errorString;
        // Where the last request went (after redirects).
        QUrl url;
        // The last answer's Location header, as sent.
        QByteArray location;

        // What the user is told of it: a redirect handed on as it came is one not followed.
        [[nodiscard]] pellandrine::WebAttempt attempt() const
        {
            return outcome == Outcome::complete ? pellandrine::WebAttempt::answered(status, location)
                                                : pellandrine::WebAttempt{outcome, status, errorString};
        }
    };

    // Takes each piece of a non-redirect body as it comes; false (and a reason) ends the transfer.
    using Sink = std::function<bool(const QByteArray& piece, QString* error)>;
    using Done = std::function<void(Result result)>;

    // Starts `request`, owned by `owner` (a child of it, gone with it). Without a sink the body is
    // gathered whole, which the bound keeps small.
    static WebTransfer* start(Request request, QObject* owner, Done done, Sink sink = {});

    ~WebTransfer() override;

private:
    WebTransfer(Request request, QObject* owner, Done done, Sink sink);

    void connectTo(const QUrl& url);
    void sendRequest();
    void readSome();
    void consume(const QByteArray& bytes);
    bool take(const QByteArray& piece);
    void followRedirect(const QByteArray& location);
    void closed();
    void finish(Outcome outcome, const QString& errorString = {});
    void dropSocket();
    void touch();

    Request m_request;
    Done m_done;
    Sink m_sink;
    QUrl m_url;
    QByteArray m_method;
    QPointer<QTcpSocket> m_socket;
    QTimer* m_deadline;
    QTimer* m_idle;
    int m_redirectsFollowed = 0;
    // Since the request began, for the debug trace.
    QElapsedTimer m_started;

    // The answer of the current connection; it holds at most one read's worth and an unfinished line.
    std::optional<pellandrine::HttpAnswerReader> m_answer;
    // The connection (and its TLS) came up: a failure after it is no longer "unreachable".
    bool m_connected = false;
    // The TLS handshake found the service's certificate wanting (it is then ended by the socket).
    bool m_certificateRefused = false;
    bool m_over = false;
    QByteArray m_body;
    QString m_sinkError;
};

} // namespace quorvelle
