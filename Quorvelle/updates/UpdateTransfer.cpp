#include "UpdateTransfer.h"

#include <PellandrineCore/updates/Appcast.h>

#include <QtCore/QIODevice>
#include <QtCore/QMetaObject>

namespace quorvelle {

WebTransfer* UpdateTransfer::get(QObject* owner, const QUrl& url, Limits limits, QIODevice& sink, Done done)
{
    if (!pellandrine::Appcast::isAllowedAddress(url)) {
        // Answered on the next turn of the loop, like every other outcome.
        QMetaObject::invokeMethod(
            owner, [done = std::move(done)] {
                done(QStringLiteral("The update site's address is not a secure (https) address."));
            },
            Qt::QueuedConnection);
        return nullptr;
    }
    WebTransfer::Request request;
    request.url = url;
    request.idle = limits.idle;
    request.deadline = limits.deadline;
    request.maxBytes = limits.maxBytes;
    // Plain http is never followed, not even to this machine: a redirect is the site's word alone.
    request.redirects = WebTransfer::Redirects::httpsOnly;
    return WebTransfer::start(
        std::move(request), owner,
        [done = std::move(done)](const WebTransfer::Result& result) {
            const pellandrine::WebAttempt attempt = result.attempt();
            // The signature and the feed's reading judge the body; a 3xx that came this far was not followed.
            if (attempt.succeeded())
                done(std::nullopt);
            else
                done(attempt.sentence(service));
        },
        [sink = &sink](const QByteArray& piece, QString* error) {
            if (sink->write(piece) == piece.size())
                return true;
            *error = sink->errorString();
            return false;
        });
}

} // namespace quorvelle
