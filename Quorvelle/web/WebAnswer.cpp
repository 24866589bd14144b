#include "WebAnswer.h"

namespace quorvelle {

void WebAnswer::get(WebTransfer::Request request, QObject* context, std::function<void(const WebAnswer& answer)> done)
{
    // A server that trickles a byte now and then never lets the idle time run out; the whole
    // answer gets four times it.
    if (request.deadline.count() == 0)
        request.deadline = 4 * request.idle;
    WebTransfer::start(std::move(request), context, [done = std::move(done)](WebTransfer::Result result) {
        done(WebAnswer{result.attempt(), std::move(result.body)});
    });
}

std::optional<QByteArray> WebAnswer::okBody() const
{
    if (!isComplete() || attempt.status != 200)
        return std::nullopt;
    return body;
}

} // namespace quorvelle
