#include "ServiceClient.h"

#include "SystemLog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <memory>

namespace quorvelle {

namespace {

// What Qt holds of an answer before we read it: the bound is counted by what we read, so an
// endless stream never piles up unread behind it.
constexpr qint64 kServiceClientReadBuffer = 64 * 1024;
constexpr auto kServiceClientCancelled = "quorvelleCancelled";

} // namespace

ServiceClient::ServiceClient(QString service, SystemLog* log, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_log(log)
    , m_network(new QNetworkAccessManager(this))
{
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // Quitting waits on no server, and no answer reaches a feature that is being taken down.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &ServiceClient::cancelAll);
}

ServiceClient::~ServiceClient()
{
    cancelAll();
}

QNetworkRequest ServiceClient::request(const QUrl& url) const
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

void ServiceClient::get(const QUrl& url, Limits limits, QObject* context, Done done)
{
    watch(m_network->get(request(url)), limits, context, std::move(done));
}

void ServiceClient::postJson(const QUrl& url, const QByteArray& body, Limits limits, QObject* context, Done done)
{
    QNetworkRequest post = request(url);
    post.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    watch(m_network->post(post, body), limits, context, std::move(done));
}

std::chrono::milliseconds ServiceClient::deadline(qint64 seconds, std::chrono::milliseconds fallback)
{
    if (seconds < 1 || seconds > 3600)
        return fallback;
    return std::chrono::seconds(seconds);
}

void ServiceClient::cancelAll()
{
    const QList<QNetworkReply*> replies = m_network->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies) {
        reply->setProperty(kServiceClientCancelled, true);
        reply->abort();
    }
}

void ServiceClient::watch(QNetworkReply* reply, Limits limits, QObject* context, Done done)
{
    struct Progress {
        QByteArray body;
        bool tooLarge = false;
        bool timedOut = false;
    };
    auto progress = std::make_shared<Progress>();
    ++m_inFlight;
    reply->setReadBufferSize(kServiceClientReadBuffer);

    const qint64 maxBytes = limits.maxBytes;
    const auto take = [reply, progress, maxBytes] {
        if (progress->tooLarge)
            return;
        progress->body += reply->read(maxBytes + 1 - progress->body.size());
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (progress->body.size() > maxBytes || (announced.isValid() && announced.toLongLong() > maxBytes)) {
            progress->tooLarge = true;
            progress->body.clear();
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, take);
    connect(reply, &QNetworkReply::readyRead, reply, take);

    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply, progress] {
        progress->timedOut = true;
        reply->abort();
    });
    deadline->start(limits.deadline);

    // The caller gone (a new conversation, a closed panel): nothing waits for the answer any more.
    const bool hasContext = context != nullptr;
    if (hasContext) {
        connect(context, &QObject::destroyed, reply, [reply] {
            reply->setProperty(kServiceClientCancelled, true);
            reply->abort();
        });
    }
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, progress, take, hasContext, context = QPointer<QObject>(context), done = std::move(done)] {
                --m_inFlight;
                reply->deleteLater();
                if (reply->property(kServiceClientCancelled).toBool() || (hasContext && !context))
                    return;
                if (!progress->tooLarge && !progress->timedOut)
                    take();
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                std::optional<Failure> failure;
                if (progress->tooLarge) {
                    failure = Failure{Failure::Kind::tooLarge, m_service + QStringLiteral("'s answer is too large.")};
                } else if (progress->timedOut) {
                    failure = Failure{Failure::Kind::tooSlow, m_service + QStringLiteral(" did not answer in time.")};
                } else if (status >= 300 && status < 400) {
                    failure = Failure{Failure::Kind::redirected,
                                      m_service + QStringLiteral(" sent the request on to another address, which is not followed.")};
                } else if (reply->error() != QNetworkReply::NoError && status < 400) {
                    if (status != 0 && reply->error() == QNetworkReply::RemoteHostClosedError)
                        failure = Failure{Failure::Kind::brokenOff, m_service + QStringLiteral("'s answer broke off.")};
                    else
                        failure = Failure{Failure::Kind::unreachable,
                                          m_service + QStringLiteral(" cannot be reached: ") + reply->errorString()};
                }
                if (!failure) {
                    done(Response{status, std::move(progress->body)});
                    return;
                }
                // A server that is not running is the usual state of one never set up; a server that
                // misbehaves is worth a line.
                if (m_log && failure->kind != Failure::Kind::unreachable)
                    m_log->write(reply->url().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery), failure->description);
                done(std::move(*failure));
            });
}

} // namespace quorvelle
