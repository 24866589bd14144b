#include "UpdateTransfer.h"

#include <PellandrineCore/updates/Appcast.h>

#include <QtCore/QIODevice>
#include <QtCore/QTimer>

namespace quorvelle {

WebTransfer* UpdateTransfer::get(QObject* owner, const QUrl& url, qint64 limit, std::chrono::milliseconds timeout,
                                 QIODevice& sink, Done done)
{
    if (!pellandrine::Appcast::isAllowedAddress(url)) {
        // Answered on the next turn of the loop, like every other outcome.
        QTimer::singleShot(0, owner, [done = std::move(done)] {
            done(QStringLiteral("The update site's address is not a secure (https) address."));
        });
        return nullptr;
    }
    WebTransfer::Request request;
    request.url = url;
    request.idle = timeout;
    request.maxBytes = limit;
    // Plain http is never followed, not even to this machine: a redirect is the site's word alone.
    request.redirects = WebTransfer::Redirects::httpsOnly;
    return WebTransfer::start(
        std::move(request), owner,
        [done = std::move(done)](const WebTransfer::Result& result) {
            using Outcome = WebTransfer::Outcome;
            switch (result.outcome) {
            case Outcome::complete:
                if (result.status != 200)
                    done(QStringLiteral("The update site answered with status %1.").arg(result.status));
                else
                    done(std::nullopt);
                return;
            case Outcome::tooLarge:
                done(QStringLiteral("The update site sent more than expected."));
                return;
            case Outcome::tooSlow:
                done(QStringLiteral("The update site did not answer in time."));
                return;
            case Outcome::redirectRefused:
                done(QStringLiteral("The update site sent us to an address that is not secure (https)."));
                return;
            case Outcome::brokenOff:
                done(QStringLiteral("The update site's answer broke off."));
                return;
            case Outcome::sinkFailed:
                done(QStringLiteral("The update could not be saved: ") + result.errorString);
                return;
            case Outcome::unreachable:
                done(QStringLiteral("The update site cannot be reached: ") + result.errorString);
                return;
            }
        },
        [sink = &sink](const QByteArray& piece, QString* error) {
            if (sink->write(piece) == piece.size())
                return true;
            *error = sink->errorString();
            return false;
        });
}

} // namespace quorvelle
