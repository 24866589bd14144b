#include "ServiceClient.h"

#include "platform/SystemLog.h"

#include "platform/WebTransfer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include <memory>
#include <optional>

namespace quorvelle {

ServiceClient::ServiceClient(QString service, SystemLog* log, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_log(log)
{
    // Quitting waits on no server, and no answer reaches a feature that is being taken down.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &ServiceClient::cancelAll);
}

ServiceClient::~ServiceClient()
{
    cancelAll();
}

void ServiceClient::get(const QUrl& url, Limits limits, QObject* context, Done done)
{
    send(url, QByteArrayLiteral("GET"), {}, limits, context, std::move(done));
}

void ServiceClient::postJson(const QUrl& url, const QByteArray& body, Limits limits, QObject* context, Done done)
{
    send(url, QByteArrayLiteral("POST"), body, limits, context, std::move(done));
}

std::chrono::milliseconds ServiceClient::deadline(qint64 seconds, std::chrono::milliseconds fallback)
{
    if (seconds < 1 || seconds > 3600)
        return fallback;
    return std::chrono::seconds(seconds);
}

void ServiceClient::cancelAll()
{
    qDeleteAll(findChildren<WebTransfer*>(Qt::FindDirectChildrenOnly));
}

void ServiceClient::send(const QUrl& url, const QByteArray& method, const QByteArray& body, Limits limits,
                         QObject* context, Done done)
{
    WebTransfer::Request request;
    request.url = url;
    request.method = method;
    request.body = body;
    request.contentType = QByteArrayLiteral("application/json");
    request.deadline = limits.deadline;
    request.maxBytes = limits.maxBytes;
    // A redirect would carry the user's text to an address nobody checked.
    request.redirects = WebTransfer::Redirects::report;

    ++m_inFlight;
    auto settled = std::make_shared<bool>(false);
    const bool hasContext = context != nullptr;
    WebTransfer* transfer = WebTransfer::start(
        std::move(request), this,
        [this, url, settled, hasContext, context = QPointer<QObject>(context),
         done = std::move(done)](WebTransfer::Result result) {
            *settled = true;
            --m_inFlight;
            if (hasContext && !context)
                return;
            const pellandrine::WebAttempt attempt = result.attempt();
            // A redirect is reported, never followed; no 3xx (a 304, one that names no address)
            // carries an answer either.
            std::optional<Failure> failure;
            if (attempt.outcome != pellandrine::WebOutcome::complete || (attempt.status >= 300 && attempt.status < 400))
                failure = Failure{attempt, attempt.sentence(m_service)};
            if (!failure) {
                done(Response{result.status, std::move(result.body)});
                return;
            }
            // A server that is not running is the usual state of one never set up; a server that
            // misbehaves is worth a line.
            if (m_log && failure->attempt.outcome != pellandrine::WebOutcome::unreachable)
                m_log->write(url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery), failure->description);
            done(std::move(*failure));
        });
    // A transfer cancelled or whose caller went ends here without an answer.
    connect(transfer, &QObject::destroyed, this, [this, settled] {
        if (!std::exchange(*settled, true))
            --m_inFlight;
    });
    // The caller gone (a new conversation, a closed panel): nothing waits for the answer any more.
    if (hasContext)
        connect(context, &QObject::destroyed, transfer, &QObject::deleteLater);
}

} // namespace quorvelle
