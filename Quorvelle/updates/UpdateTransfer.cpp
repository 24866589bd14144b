#include "UpdateTransfer.h"

#include <PellandrineCore/updates/Appcast.h>

#include <QtCore/QIODevice>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <memory>

namespace quorvelle {

namespace {

struct UpdateTransferState {
    qint64 received = 0;
    QString failure;
};

bool updateTransferIsRedirect(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 300 && status < 400;
}

} // namespace

QNetworkReply* UpdateTransfer::get(QNetworkAccessManager& network, const QUrl& url, qint64 limit,
                                   std::chrono::milliseconds timeout, QIODevice& sink, Done done)
{
    if (!pellandrine::Appcast::isAllowedAddress(url)) {
        // Answered on the next turn of the loop, like every other outcome.
        QTimer::singleShot(0, &network, [done = std::move(done)] {
            done(QStringLiteral("The update site's address is not a secure (https) address."));
        });
        return nullptr;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(int(timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = network.get(request);
    auto state = std::make_shared<UpdateTransferState>();
    const auto stop = [reply, state](const QString& why) {
        if (state->failure.isEmpty())
            state->failure = why;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, stop](const QUrl& to) {
        // Plain http is never followed, not even to this machine: a redirect is the site's word alone.
        if (to.isValid() && to.scheme() == QLatin1String("https") && to.userInfo().isEmpty())
            emit reply->redirectAllowed();
        else
            stop(QStringLiteral("The update site sent us to an address that is not secure (https)."));
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stop, limit] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!updateTransferIsRedirect(reply) && length.isValid() && length.toLongLong() > limit)
            stop(QStringLiteral("The update site sent more than expected."));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, stop, state, limit, sink = &sink] {
        if (updateTransferIsRedirect(reply)) {
            reply->readAll();
            return;
        }
        const QByteArray chunk = reply->read(limit - state->received + 1);
        state->received += chunk.size();
        if (state->received > limit) {
            stop(QStringLiteral("The update site sent more than expected."));
            return;
        }
        if (sink->write(chunk) != chunk.size())
            stop(QStringLiteral("The update could not be saved: ") + sink->errorString());
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, state, done = std::move(done)] {
        reply->deleteLater();
        if (!state->failure.isEmpty()) {
            done(state->failure);
            return;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::OperationCanceledError) {
            done(QStringLiteral("The update site did not answer in time."));
        } else if (reply->error() != QNetworkReply::NoError && status == 0) {
            done(QStringLiteral("The update site cannot be reached: ") + reply->errorString());
        } else if (status != 200) {
            done(QStringLiteral("The update site answered with status %1.").arg(status));
        } else {
            done(std::nullopt);
        }
    });
    return reply;
}

} // namespace quorvelle
