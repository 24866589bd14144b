#include "WebTransfer.h"

#include "PlatformLog.h"

#include <QtCore/QTimer>
#include <QtNetwork/QSslError>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpSocket>

#include <algorithm>

namespace quorvelle {

namespace {

const char* webTransferOutcomeName(WebTransfer::Outcome outcome)
{
    using Outcome = WebTransfer::Outcome;
    switch (outcome) {
    case Outcome::complete:
        return "complete";
    case Outcome::tooLarge:
        return "too large";
    case Outcome::tooSlow:
        return "too slow";
    case Outcome::unreadable:
        return "unreadable";
    case Outcome::brokenOff:
        return "broken off";
    case Outcome::unreachable:
        return "unreachable";
    case Outcome::certificateRefused:
        return "certificate refused";
    case Outcome::redirectRefused:
        return "redirect refused";
    case Outcome::notStored:
        return "not stored";
    }
    return "?";
}

// What the socket holds before we read it, and what one read takes: a peer that sends faster is
// held back by TCP rather than by our memory.
constexpr qint64 kWebTransferReadBuffer = 64 * 1024;

bool webTransferIsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

quint16 webTransferDefaultPort(const QUrl& url)
{
    return url.scheme() == QLatin1String("https") ? 443 : 80;
}

} // namespace

WebTransfer* WebTransfer::start(Request request, QObject* owner, Done done, Sink sink)
{
    return new WebTransfer(std::move(request), owner, std::move(done), std::move(sink));
}

WebTransfer::WebTransfer(Request request, QObject* owner, Done done, Sink sink)
    : QObject(owner)
    , m_request(std::move(request))
    , m_done(std::move(done))
    , m_sink(std::move(sink))
    , m_url(m_request.url)
    , m_method(m_request.method)
    , m_deadline(new QTimer(this))
    , m_idle(new QTimer(this))
{
    m_started.start();
    m_deadline->setSingleShot(true);
    m_idle->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] { finish(Outcome::tooSlow); });
    connect(m_idle, &QTimer::timeout, this, [this] { finish(Outcome::tooSlow); });
    if (m_request.deadline.count() > 0)
        m_deadline->start(m_request.deadline);
    connectTo(m_url);
}

WebTransfer::~WebTransfer()
{
    dropSocket();
}

void WebTransfer::connectTo(const QUrl& url)
{
    dropSocket();
    m_answer.emplace(m_request.maxBytes, m_method == "HEAD");
    m_connected = false;
    m_body.clear();
    const bool secure = url.scheme() == QLatin1String("https");
    if (!url.isValid() || url.host().isEmpty() || (!secure && url.scheme() != QLatin1String("http"))) {
        // Answered on the next turn of the loop, like every other outcome.
        QTimer::singleShot(0, this, [this] { finish(Outcome::unreachable, QStringLiteral("not a web address")); });
        return;
    }
    touch();
    QTcpSocket* socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
    m_socket = socket;
    socket->setReadBufferSize(kWebTransferReadBuffer);
    connect(socket, &QTcpSocket::readyRead, this, &WebTransfer::readSome);
    connect(socket, &QTcpSocket::bytesWritten, this, &WebTransfer::touch);
    connect(socket, &QTcpSocket::disconnected, this, &WebTransfer::closed);
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError) {
            closed();
            return;
        }
        // A handshake that ended on the certificate is a service that answered and was not trusted;
        // one that failed otherwise (no common protocol) is as good as no connection.
        const Outcome failed = m_connected ? Outcome::brokenOff
            : error == QAbstractSocket::SslHandshakeFailedError && m_certificateRefused ? Outcome::certificateRefused
                                                                                      : Outcome::unreachable;
        finish(failed, m_socket ? m_socket->errorString() : QString());
    });
    const quint16 port = quint16(url.port(webTransferDefaultPort(url)));
    if (secure) {
        auto* tls = static_cast<QSslSocket*>(socket);
        connect(tls, &QSslSocket::encrypted, this, &WebTransfer::sendRequest);
        m_certificateRefused = false;
        // Every error the socket lists here is one of verifying the peer's certificate.
        connect(tls, &QSslSocket::sslErrors, this,
                [this](const QList<QSslError>& errors) { m_certificateRefused = !errors.isEmpty(); });
        tls->connectToHostEncrypted(url.host(), port);
    } else {
        connect(socket, &QTcpSocket::connected, this, &WebTransfer::sendRequest);
        socket->connectToHost(url.host(), port);
    }
}

void WebTransfer::sendRequest()
{
    m_connected = true;
    touch();
    QByteArray target = m_url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty())
        target = "/";
    QByteArray host = m_url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveUserInfo | QUrl::RemovePath
                                      | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemovePort);
    host = host.mid(2); // "//host"
    if (m_url.port() != -1 && m_url.port() != webTransferDefaultPort(m_url))
        host += ':' + QByteArray::number(m_url.port());
    QByteArray head = m_method + ' ' + target + " HTTP/1.1\r\nHost: " + host
        + "\r\nUser-Agent: Mozilla/5.0\r\nAccept: */*\r\nAccept-Encoding: identity\r\nConnection: close\r\n";
    const bool hasBody = m_method != "GET";
    if (hasBody) {
        if (!m_request.contentType.isEmpty())
            head += "Content-Type: " + m_request.contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(m_request.body.size()) + "\r\n";
    }
    head += "\r\n";
    m_socket->write(head);
    if (hasBody)
        m_socket->write(m_request.body);
}

void WebTransfer::touch()
{
    if (m_request.idle.count() > 0)
        m_idle->start(m_request.idle);
}

void WebTransfer::readSome()
{
    // One buffer's worth at a time, parsed before the next: what is held stays that small. The
    // caller's answer may take this transfer's owner, and the transfer, with it.
    const QPointer<WebTransfer> alive(this);
    while (alive && m_socket && !m_over && m_socket->bytesAvailable() > 0) {
        touch();
        consume(m_socket->read(kWebTransferReadBuffer));
    }
}

void WebTransfer::consume(const QByteArray& bytes)
{
    using Progress = pellandrine::HttpAnswerReader::Progress;
    const auto takePiece = [this](const QByteArray& piece) { return take(piece); };
    Progress progress = m_answer->read(bytes, takePiece);
    if (progress == Progress::head) {
        // A redirect that names no address has nowhere to lead: it is read as the answer it is.
        if (webTransferIsRedirect(m_answer->status()) && m_request.redirects != Redirects::report
            && !m_answer->location().trimmed().isEmpty()) {
            followRedirect(m_answer->location());
            return;
        }
        progress = m_answer->read({}, takePiece);
    }
    if (progress == Progress::over)
        finish(*m_answer->outcome(), m_answer->outcome() == Outcome::notStored ? m_sinkError : QString());
}

void WebTransfer::followRedirect(const QByteArray& location)
{
    const QUrl to = m_url.resolved(QUrl::fromEncoded(location, QUrl::StrictMode));
    const bool secure = to.scheme() == QLatin1String("https");
    bool allowed = to.isValid() && !location.isEmpty() && (secure || to.scheme() == QLatin1String("http"))
        && to.userInfo().isEmpty() && m_redirectsFollowed < m_request.maxRedirects;
    switch (m_request.redirects) {
    case Redirects::report:
        break;
    case Redirects::sameOrigin:
        allowed = allowed && to.scheme() == m_url.scheme() && to.host() == m_url.host()
            && to.port(webTransferDefaultPort(to)) == m_url.port(webTransferDefaultPort(m_url));
        break;
    case Redirects::noLessSafe:
        allowed = allowed && (secure || m_url.scheme() == QLatin1String("http"));
        break;
    case Redirects::httpsOnly:
        allowed = allowed && secure;
        break;
    }
    if (!allowed) {
        finish(Outcome::redirectRefused);
        return;
    }
    ++m_redirectsFollowed;
    m_url = to;
    m_method = QByteArrayLiteral("GET");
    m_request.body.clear();
    connectTo(m_url);
}

bool WebTransfer::take(const QByteArray& piece)
{
    if (!m_sink) {
        m_body += piece;
        return true;
    }
    return m_sink(piece, &m_sinkError);
}

void WebTransfer::closed()
{
    if (m_over)
        return;
    // What is still in the socket's buffer was sent before the close.
    const QPointer<WebTransfer> alive(this);
    readSome();
    if (!alive || m_over)
        return;
    m_answer->closed();
    finish(*m_answer->outcome());
}

void WebTransfer::finish(Outcome outcome, const QString& errorString)
{
    if (m_over)
        return;
    m_over = true;
    m_deadline->stop();
    m_idle->stop();
    // Closed now, not at the next turn of the loop: nothing more is taken from the peer.
    dropSocket();
    const int status = m_answer ? m_answer->status() : 0;
    const qint64 taken = m_answer ? m_answer->taken() : 0;
    // The host only: a path or query may carry a key or what the user typed.
    qCDebug(lcPlatform).nospace().noquote() << "web " << m_method.constData() << " to " << m_url.host() << ": "
                                  << webTransferOutcomeName(outcome) << ", status " << status << ", " << taken
                                  << " bytes, " << m_started.elapsed() << " ms";
    Result result;
    result.outcome = outcome;
    result.status = status;
    result.errorString = errorString;
    result.url = m_url;
    if (m_answer)
        result.location = m_answer->location();
    if (outcome == Outcome::complete)
        result.body = std::exchange(m_body, {});
    m_body.clear();
    m_answer.reset();
    Done done = std::move(m_done);
    deleteLater();
    if (done)
        done(std::move(result));
}

void WebTransfer::dropSocket()
{
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

} // namespace quorvelle
