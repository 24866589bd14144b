#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

namespace quorvelle {

// One download of the updater: from an address we may fetch, following redirects to https only,
// given up when no data arrives within the time-out, and cut off beyond `limit` bytes. The body
// goes to `sink` as it comes; a failure is a short reason for the user.
class UpdateTransfer {
public:
    using Done = std::function<void(const std::optional<QString>& failure)>;

    // The reply, which the caller may delete (with its connections) to drop the download; `sink`
    // must outlive it. `done` runs once, on the main loop, unless the reply is deleted first.
    static QNetworkReply* get(QNetworkAccessManager& network, const QUrl& url, qint64 limit,
                              std::chrono::milliseconds timeout, QIODevice& sink, Done done);
};

} // namespace quorvelle
