#pragma once

#include "platform/WebTransfer.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtNetwork/QNetworkReply>

#include <functional>
#include <optional>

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

    // Sends `request` (its bound, idle time-out and redirects with it) and calls `done` once with
    // the answer, on `context`'s thread, or never once `context` is gone.
    static void get(WebTransfer::Request request, QObject* context, std::function<void(const WebAnswer& answer)> done);

    // The body of a complete answer with status 200, the only one a feed or a cache takes.
    [[nodiscard]] std::optional<QByteArray> okBody() const;
    // The transfer ran out of time.
    [[nodiscard]] bool timedOut() const { return !tooLarge && error == QNetworkReply::OperationCanceledError; }
};

} // namespace quorvelle
