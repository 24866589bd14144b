#include "WebAnswer.h"

#include <QtCore/QVariant>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkRequest>

namespace quorvelle {

namespace {
constexpr auto kWebAnswerTooLarge = "quorvelleTooLarge";
}

void WebAnswer::get(QNetworkAccessManager& network, const QNetworkRequest& request, qint64 maxBytes,
                    const QObject* context, std::function<void(const WebAnswer& answer)> done)
{
    QNetworkReply* reply = network.get(request);
    limit(reply, maxBytes);
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, maxBytes, done = std::move(done)] {
        reply->deleteLater();
        done(take(reply, maxBytes));
    });
}

void WebAnswer::limit(QNetworkReply* reply, qint64 maxBytes)
{
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes) {
            reply->setProperty(kWebAnswerTooLarge, true);
            reply->abort();
        }
    });
}

WebAnswer WebAnswer::take(QNetworkReply* reply, qint64 maxBytes)
{
    WebAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.error = reply->error();
    answer.errorString = reply->errorString();
    // An aborted reply is closed: nothing is left to read from it.
    if (reply->property(kWebAnswerTooLarge).toBool()) {
        answer.tooLarge = true;
        return answer;
    }
    answer.body = reply->read(maxBytes + 1);
    if (answer.body.size() > maxBytes) {
        answer.tooLarge = true;
        answer.body.clear();
    }
    return answer;
}

std::optional<QByteArray> WebAnswer::okBody() const
{
    if (tooLarge || error != QNetworkReply::NoError || status != 200)
        return std::nullopt;
    return body;
}

} // namespace quorvelle
