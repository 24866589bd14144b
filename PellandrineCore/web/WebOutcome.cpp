#include "WebOutcome.h"

namespace pellandrine {

namespace {

bool webOutcomeIsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Every outcome in two forms that say the same: the words a tile has room for, and what follows
// the service's name in a sentence. Both are made here alone, so an outcome reads alike in every
// client, on a tile and in a panel.
struct WebOutcomeWords {
    QString label;
    QString predicate;
};

WebOutcomeWords webOutcomeWords(const WebAttempt& attempt)
{
    const QString code = QString::number(attempt.status);
    const QString http = QStringLiteral(" (HTTP ") + code + QLatin1Char(')');
    switch (attempt.outcome) {
    case WebOutcome::complete:
        break;
    case WebOutcome::unreachable:
        // The system's words say why (refused, no such host); without them the sentence ends whole.
        return {QStringLiteral("Offline"), attempt.detail.isEmpty()
                                               ? QStringLiteral("cannot be reached.")
                                               : QStringLiteral("cannot be reached: ") + attempt.detail};
    case WebOutcome::certificateRefused:
        // The library's own words name hosts and chains a user cannot act on; what matters is
        // that the service answered and was not trusted.
        return {QStringLiteral("Cert refused"), QStringLiteral("'s certificate was refused.")};
    case WebOutcome::tooSlow:
        return {QStringLiteral("Timed out"), QStringLiteral("did not answer in time.")};
    case WebOutcome::tooLarge:
        return {QStringLiteral("Too large"), QStringLiteral("sent an answer that is too large.")};
    case WebOutcome::unreadable:
        return {QStringLiteral("Unreadable"), QStringLiteral("sent an answer that cannot be read.")};
    case WebOutcome::brokenOff:
        if (attempt.status == 0)
            return {QStringLiteral("No answer"), QStringLiteral("closed the connection without answering.")};
        return {QStringLiteral("Broke off"), QStringLiteral("broke off its answer.")};
    case WebOutcome::redirectRefused:
        return {QStringLiteral("Redirect ") + code,
                QStringLiteral("sent the request on to another address, which is not followed") + http + u'.'};
    case WebOutcome::notStored:
        return {QStringLiteral("Not saved"), QStringLiteral("sent an answer that could not be saved: ") + attempt.detail};
    }
    // A whole answer: what its status says.
    const int status = attempt.status;
    if (status == 304)
        return {QStringLiteral("Unchanged ") + code,
                QStringLiteral("answered \"not modified\" and sent nothing to show") + http + u'.'};
    if (status >= 300 && status < 400)
        return {QStringLiteral("No address ") + code,
                QStringLiteral("sent the request on without naming where") + http + u'.'};
    if (status == 401 || status == 403)
        return {QStringLiteral("Denied ") + code, QStringLiteral("denied access") + http + u'.'};
    if (status == 404 || status == 410)
        return {QStringLiteral("Not found ") + code, QStringLiteral("does not have what was asked for") + http + u'.'};
    if (status == 429)
        return {QStringLiteral("Rate limit ") + code, QStringLiteral("is asked too often") + http + u'.'};
    if (status >= 400 && status < 500)
        return {QStringLiteral("Refused ") + code, QStringLiteral("refused the request") + http + u'.'};
    if (status == 503)
        return {QStringLiteral("Unavailable ") + code, QStringLiteral("is not available for now") + http + u'.'};
    if (status >= 500 && status < 600)
        return {QStringLiteral("Server error ") + code, QStringLiteral("had a server error") + http + u'.'};
    // 1xx as a final answer, a success other than expected, or a status no standard has.
    return {QStringLiteral("Unexpected ") + code, QStringLiteral("sent an unexpected answer") + http + u'.'};
}

} // namespace

WebAttempt WebAttempt::answered(int status, const QByteArray& location)
{
    if (webOutcomeIsRedirect(status) && !location.trimmed().isEmpty())
        return {WebOutcome::redirectRefused, status, {}};
    return {WebOutcome::complete, status, {}};
}

QString WebAttempt::sentence(const QString& service) const
{
    if (succeeded())
        return {};
    const QString predicate = webOutcomeWords(*this).predicate;
    // A possessive follows the name without a space ("The site's certificate").
    return predicate.startsWith(u'\'') ? service + predicate : service + u' ' + predicate;
}

QString WebAttempt::label() const
{
    if (succeeded())
        return {};
    return webOutcomeWords(*this).label;
}

} // namespace pellandrine
