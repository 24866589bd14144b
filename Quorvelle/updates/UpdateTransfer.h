#pragma once

#include "platform/WebTransfer.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QIODevice;

namespace quorvelle {

// One download of the updater: from an address we may fetch, following redirects to https only,
// given up when no data arrives within the time-out, and cut off beyond `limit` bytes. The body
// goes to `sink` as it comes; a failure is a short reason for the user.
class UpdateTransfer {
public:
    using Done = std::function<void(const std::optional<QString>& failure)>;

    // The transfer, a child of `owner`, which the caller may delete to drop the download; `sink`
    // must outlive it. `done` runs once, on the main loop, unless the transfer is deleted first.
    static WebTransfer* get(QObject* owner, const QUrl& url, qint64 limit, std::chrono::milliseconds timeout,
                            QIODevice& sink, Done done);
};

} // namespace quorvelle
