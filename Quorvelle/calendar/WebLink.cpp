/*
 * Checks an address before the desktop gets it.
 */
#include "WebLink.h"

#include "platform/DetachedStart.h"

namespace quorvelle {

bool WebLink::isWebLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // The scheme alone is not enough: "https:page" names no host and is refused.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

bool WebLink::open(const QUrl& url) const
{
    return isWebLink(url) && DetachedStart::openUrl(url);
}

} // namespace quorvelle
