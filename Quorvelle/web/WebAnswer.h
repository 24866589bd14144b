#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtNetwork/QNetworkReply>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;
class QObject;

namespace quorvelle {

// What a web service answered, read with a bound: a body beyond any real answer is cut off rather
// than held in memory, whether it outgrows the bound while it comes or announces more up front.
struct WebAnswer {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;
    // Cut off by the bound; `body` is then empty.
    bool tooLarge = false;

    // Sends `request` on `network` with the bound and calls `done` once with the answer, on
    // `context`'s thread, or never once `context` is gone. The request carries its own transfer
    // timeout and redirect policy.
    static void get(QNetworkAccessManager& network, const QNetworkRequest& request, qint64 maxBytes,
                    const QObject* context, std::function<void(const WebAnswer& answer)> done);

    // Aborts `reply` as soon as its body is known to exceed `maxBytes`; call right after the request.
    static void limit(QNetworkReply* reply, qint64 maxBytes);
    // Reads a finished reply that `limit` watched with the same bound.
    [[nodiscard]] static WebAnswer take(QNetworkReply* reply, qint64 maxBytes);

    // The body of a complete answer with status 200, the only one a feed or a cache takes.
    [[nodiscard]] std::optional<QByteArray> okBody() const;
    // The transfer ran out of time (a transfer timeout aborts as a cancel).
    [[nodiscard]] bool timedOut() const { return !tooLarge && error == QNetworkReply::OperationCanceledError; }
};

} // namespace quorvelle
