#include "WebTransfer.h"

#include "PlatformLog.h"

#include <QtCore/QTimer>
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
    case Outcome::brokenOff:
        return "broken off";
    case Outcome::unreachable:
        return "unreachable";
    case Outcome::redirectRefused:
        return "redirect refused";
    case Outcome::sinkFailed:
        return "not stored";
    }
    return "?";
}

// What the socket holds before we read it, and what one read takes: a peer that sends faster is
// held back by TCP rather than by our memory.
constexpr qint64 kWebTransferReadBuffer = 64 * 1024;
// A head or a chunk's size line longer than this is no answer of a web service.
constexpr qsizetype kWebTransferMaxHead = 64 * 1024;
constexpr qsizetype kWebTransferMaxLine = 4 * 1024;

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
    m_pending.clear();
    m_stage = Stage::head;
    m_status = 0;
    m_isRedirect = false;
    m_left = 0;
    m_taken = 0;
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
        finish(m_stage == Stage::head && m_status == 0 ? Outcome::unreachable : Outcome::brokenOff,
               m_socket ? m_socket->errorString() : QString());
    });
    const quint16 port = quint16(url.port(webTransferDefaultPort(url)));
    if (secure) {
        auto* tls = static_cast<QSslSocket*>(socket);
        connect(tls, &QSslSocket::encrypted, this, &WebTransfer::sendRequest);
        tls->connectToHostEncrypted(url.host(), port);
    } else {
        connect(socket, &QTcpSocket::connected, this, &WebTransfer::sendRequest);
        socket->connectToHost(url.host(), port);
    }
}

void WebTransfer::sendRequest()
{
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
    while (alive && m_socket && m_stage != Stage::over && m_socket->bytesAvailable() > 0) {
        touch();
        m_pending += m_socket->read(kWebTransferReadBuffer);
        consume();
    }
}

void WebTransfer::consume()
{
    while (m_stage != Stage::over && !m_pending.isEmpty()) {
        switch (m_stage) {
        case Stage::head:
            if (!readHead())
                return;
            break;
        case Stage::sized: {
            const qsizetype n = qsizetype(std::min<qint64>(m_left, m_pending.size()));
            const QByteArray piece = m_pending.left(n);
            m_pending.remove(0, n);
            m_left -= n;
            if (!take(piece))
                return;
            if (m_left == 0) {
                finish(Outcome::complete);
                return;
            }
            break;
        }
        case Stage::chunkSize:
        case Stage::chunkEnd:
        case Stage::trailer: {
            const qsizetype end = m_pending.indexOf('\n');
            if (end < 0) {
                if (m_pending.size() > kWebTransferMaxLine)
                    finish(Outcome::brokenOff);
                return;
            }
            const QByteArray line = m_pending.left(end).trimmed();
            m_pending.remove(0, end + 1);
            if (m_stage == Stage::chunkEnd) {
                m_stage = Stage::chunkSize;
            } else if (m_stage == Stage::trailer) {
                if (line.isEmpty()) {
                    finish(Outcome::complete);
                    return;
                }
            } else {
                bool ok = false;
                const qsizetype extension = line.indexOf(';');
                const qint64 size = (extension < 0 ? line : line.left(extension)).trimmed().toLongLong(&ok, 16);
                if (!ok || size < 0) {
                    finish(Outcome::brokenOff);
                    return;
                }
                m_left = size;
                m_stage = size == 0 ? Stage::trailer : Stage::chunkData;
            }
            break;
        }
        case Stage::chunkData: {
            const qsizetype n = qsizetype(std::min<qint64>(m_left, m_pending.size()));
            const QByteArray piece = m_pending.left(n);
            m_pending.remove(0, n);
            m_left -= n;
            if (!take(piece))
                return;
            if (m_left == 0)
                m_stage = Stage::chunkEnd;
            break;
        }
        case Stage::untilClose: {
            const QByteArray piece = std::exchange(m_pending, {});
            if (!take(piece))
                return;
            break;
        }
        case Stage::over:
            return;
        }
    }
}

bool WebTransfer::readHead()
{
    const qsizetype end = m_pending.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_pending.size() > kWebTransferMaxHead)
            finish(Outcome::tooLarge);
        return false;
    }
    const QList<QByteArray> lines = m_pending.left(end).split('\n');
    m_pending.remove(0, end + 4);
    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    bool ok = false;
    const int status = statusLine.size() >= 2 && statusLine.first().startsWith("HTTP/1.") ? statusLine.at(1).toInt(&ok) : 0;
    if (!ok || status < 100 || status > 999) {
        finish(Outcome::brokenOff);
        return false;
    }
    if (status < 200) {
        // An interim answer ("100 Continue"); the real one follows.
        return true;
    }
    m_status = status;
    std::optional<qint64> length;
    bool chunked = false;
    QByteArray location;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            const qint64 announced = value.toLongLong(&ok);
            if (!ok || announced < 0) {
                finish(Outcome::brokenOff);
                return false;
            }
            length = announced;
        } else if (name == "transfer-encoding") {
            chunked = value.toLower().endsWith("chunked");
        } else if (name == "location") {
            location = value;
        }
    }
    m_isRedirect = webTransferIsRedirect(status) && m_request.redirects != Redirects::report;
    if (m_isRedirect)
        return followRedirect(location);
    if (chunked) {
        m_stage = Stage::chunkSize;
    } else if (length) {
        if (*length > m_request.maxBytes) {
            finish(Outcome::tooLarge);
            return false;
        }
        m_left = *length;
        m_stage = Stage::sized;
    } else {
        m_stage = Stage::untilClose;
    }
    if ((m_stage == Stage::sized && m_left == 0) || status == 204 || status == 304 || m_method == "HEAD") {
        finish(Outcome::complete);
        return false;
    }
    return true;
}

bool WebTransfer::followRedirect(const QByteArray& location)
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
        return false;
    }
    ++m_redirectsFollowed;
    m_url = to;
    m_method = QByteArrayLiteral("GET");
    m_request.body.clear();
    connectTo(m_url);
    return false;
}

bool WebTransfer::take(const QByteArray& piece)
{
    if (piece.isEmpty())
        return true;
    m_taken += piece.size();
    if (m_taken > m_request.maxBytes) {
        finish(Outcome::tooLarge);
        return false;
    }
    if (!m_sink) {
        m_body += piece;
        return true;
    }
    QString error;
    if (!m_sink(piece, &error)) {
        finish(Outcome::sinkFailed, error);
        return false;
    }
    return true;
}

void WebTransfer::closed()
{
    if (m_stage == Stage::over)
        return;
    // What is still in the socket's buffer was sent before the close.
    const QPointer<WebTransfer> alive(this);
    readSome();
    if (!alive || m_stage == Stage::over)
        return;
    if (m_stage == Stage::untilClose) {
        finish(Outcome::complete);
        return;
    }
    finish(m_stage == Stage::head && m_status == 0 ? Outcome::unreachable : Outcome::brokenOff,
           QStringLiteral("the connection was closed"));
}

void WebTransfer::finish(Outcome outcome, const QString& errorString)
{
    if (m_stage == Stage::over)
        return;
    m_stage = Stage::over;
    m_deadline->stop();
    m_idle->stop();
    // Closed now, not at the next turn of the loop: nothing more is taken from the peer.
    dropSocket();
    // The host only: a path or query may carry a key or what the user typed.
    qCDebug(lcPlatform).nospace().noquote() << "web " << m_method.constData() << " to " << m_url.host() << ": "
                                  << webTransferOutcomeName(outcome) << ", status " << m_status << ", " << m_taken
                                  << " bytes, " << m_started.elapsed() << " ms";
    Result result;
    result.outcome = outcome;
    result.status = m_status;
    result.errorString = errorString;
    result.url = m_url;
    if (outcome == Outcome::complete)
        result.body = std::exchange(m_body, {});
    m_body.clear();
    m_pending.clear();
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
