#include "WebOutcome.h"

namespace pellandrine {

QString WebAttempt::sentence(const QString& service) const
{
    switch (outcome) {
    case WebOutcome::complete:
        if (succeeded())
            return {};
        if (status >= 300 && status < 400)
            break;
        return service + QStringLiteral(" answered with status %1.").arg(status);
    case WebOutcome::unreachable:
        // The system's words say why (refused, no such host); without them the sentence ends whole.
        return detail.isEmpty() ? service + QStringLiteral(" cannot be reached.")
                                : service + QStringLiteral(" cannot be reached: ") + detail;
    case WebOutcome::tooSlow:
        return service + QStringLiteral(" did not answer in time.");
    case WebOutcome::tooLarge:
        return service + QStringLiteral(" sent an answer that is too large.");
    case WebOutcome::unreadable:
        return service + QStringLiteral(" sent an answer that cannot be read.");
    case WebOutcome::brokenOff:
        return status == 0 ? service + QStringLiteral(" closed the connection without answering.")
                           : service + QStringLiteral(" broke off its answer.");
    case WebOutcome::redirectRefused:
        break;
    case WebOutcome::notStored:
        return service + QStringLiteral(" sent an answer that could not be saved: ") + detail;
    }
    return service + QStringLiteral(" sent the request on to another address, which is not followed.");
}

QString WebAttempt::label() const
{
    switch (outcome) {
    case WebOutcome::complete:
        if (succeeded())
            return {};
        if (status >= 300 && status < 400)
            break;
        return QStringLiteral("Error %1").arg(status);
    case WebOutcome::unreachable:
        return QStringLiteral("Offline");
    case WebOutcome::tooSlow:
        return QStringLiteral("No answer in time");
    case WebOutcome::tooLarge:
        return QStringLiteral("Answer too large");
    case WebOutcome::unreadable:
        return QStringLiteral("Unreadable answer");
    case WebOutcome::brokenOff:
        return QStringLiteral("Answer broke off");
    case WebOutcome::redirectRefused:
        break;
    case WebOutcome::notStored:
        return QStringLiteral("Not saved");
    }
    return QStringLiteral("Sent elsewhere");
}

} // namespace pellandrine
