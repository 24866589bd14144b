#include "WebAnswer.h"

namespace quorvelle {

void WebAnswer::get(WebTransfer::Request request, QObject* context, std::function<void(const WebAnswer& answer)> done)
{
    // A server that trickles a byte now and then never lets the idle time run out; the whole
    // answer gets four times it.
    if (request.deadline.count() == 0)
        request.deadline = 4 * request.idle;
    WebTransfer::start(std::move(request), context, [done = std::move(done)](WebTransfer::Result result) {
        using Outcome = WebTransfer::Outcome;
        WebAnswer answer;
        answer.status = result.status;
        answer.errorString = result.errorString;
        switch (result.outcome) {
        case Outcome::complete:
            answer.body = std::move(result.body);
            break;
        case Outcome::tooLarge:
            answer.tooLarge = true;
            answer.error = QNetworkReply::OperationCanceledError;
            break;
        case Outcome::tooSlow:
            answer.error = QNetworkReply::OperationCanceledError;
            break;
        case Outcome::brokenOff:
            answer.error = QNetworkReply::RemoteHostClosedError;
            break;
        case Outcome::redirectRefused:
            answer.error = QNetworkReply::InsecureRedirectError;
            break;
        case Outcome::unreachable:
        case Outcome::sinkFailed:
            answer.error = QNetworkReply::UnknownNetworkError;
            break;
        }
        done(answer);
    });
}

std::optional<QByteArray> WebAnswer::okBody() const
{
    if (tooLarge || error != QNetworkReply::NoError || status != 200)
        return std::nullopt;
    return body;
}

} // namespace quorvelle
