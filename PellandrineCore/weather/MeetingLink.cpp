/*
 * Picks a join link out of optional texts: LinkDetector pulls the links from each text, and the
 * first link whose lower-cased host passes isMeetingHost ends the search.
 */
#include "MeetingLink.h"

#include "LinkDetector.h"

namespace pellandrine {

const QStringList& MeetingLink::hosts()
{
    static const QStringList table {
        QStringLiteral("zoom.us"),
        QStringLiteral("meet.google.com"),
        QStringLiteral("teams.microsoft.com"),
        QStringLiteral("teams.live.com"),
        QStringLiteral("webex.com"),
        QStringLiteral("whereby.com"),
        QStringLiteral("around.co"),
    };
    // The table is built on the first call and lives until the program ends, so the returned
    // reference stays valid.
    return table;
}

bool MeetingLink::isMeetingHost(const QString& host)
{
    for (const auto& entry : hosts()) {
        if (host == entry)
            return true;
        // A sub-host: the entry after a full stop, so "evilzoom.us" is not Zoom's.
        if (host.size() > entry.size() && host.endsWith(entry)
            && host.at(host.size() - entry.size() - 1) == QLatin1Char('.'))
            return true;
    }
    return false;
}

std::optional<QUrl> MeetingLink::find(const QList<std::optional<QString>>& texts)
{
    for (const auto& text : texts) {
        if (!text)
            continue;
        const auto links = LinkDetector::links(*text);
        for (const auto& link : links) {
            // The host comparison is case-sensitive and the table is in lower case, so the host is
            // folded first. The link itself is returned unchanged.
            const QString host = link.host().toLower();
            if (!host.isEmpty() && isMeetingHost(host))
                return link;
        }
    }
    return std::nullopt;
}

} // namespace pellandrine
