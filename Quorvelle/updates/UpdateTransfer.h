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
// given up when no data arrives within the idle time, when the whole of it takes longer than its
// deadline (a site that trickles a byte now and then never lets the idle time run out), and cut
// off beyond `limit` bytes. The body goes to `sink` as it comes; a failure is a sentence for the
// user, in the words every web client uses.
class UpdateTransfer {
public:
    using Done = std::function<void(const std::optional<QString>& failure)>;

    struct Limits {
        qint64 maxBytes;
        std::chrono::milliseconds idle;
        std::chrono::milliseconds deadline;
    };

    // The update site, as the failures name it.
    static inline const QString service = QStringLiteral("The update site");

    // The transfer, a child of `owner`, which the caller may delete to drop the download; `sink`
    // must outlive it. `done` runs once, on the main loop, unless the transfer is deleted first.
    static WebTransfer* get(QObject* owner, const QUrl& url, Limits limits, QIODevice& sink, Done done);
};

} // namespace quorvelle
