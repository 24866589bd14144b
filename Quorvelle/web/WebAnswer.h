#pragma once

#include "platform/WebTransfer.h"

#include <PellandrineCore/web/WebOutcome.h>

#include <QtCore/QByteArray>

#include <functional>
#include <optional>

class QObject;

namespace quorvelle {

// What a web service answered, read with a bound: a body beyond any real answer is cut off rather
// than held in memory, whether it outgrows the bound while it comes or announces more up front.
struct WebAnswer {
    // How the request ended, with the answer's status: what the user is told when it failed.
    pellandrine::WebAttempt attempt;
    // The whole body; empty unless the request completed.
    QByteArray body;

    // Sends `request` (its bound, idle time-out and redirects with it) and calls `done` once with
    // the answer, on `context`'s thread, or never once `context` is gone.
    static void get(WebTransfer::Request request, QObject* context, std::function<void(const WebAnswer& answer)> done);

    // The body of a complete answer with status 200, the only one a feed or a cache takes.
    [[nodiscard]] std::optional<QByteArray> okBody() const;
    // A complete answer, whatever its status.
    [[nodiscard]] bool isComplete() const { return attempt.outcome == pellandrine::WebOutcome::complete; }
};

} // namespace quorvelle
