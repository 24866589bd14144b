/*
 * Checks a typed service address and derives display text and request addresses from it.
 * hostAndPort() and below() check nothing themselves, so typed text has to pass usable() first.
 */
#include "ServiceEndpoint.h"

namespace pellandrine::ServiceEndpoint {

namespace {

bool serviceEndpointIsLoopback(const QString& host)
{
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1")
        || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QUrl> usable(const QString& setting)
{
    // Strict mode refuses a malformed address instead of repairing it.
    const QUrl url(setting.trimmed(), QUrl::StrictMode);
    const bool allowed = url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() && !url.hasQuery()
        && !url.hasFragment()
        && (url.scheme() == QLatin1String("https")
            || (url.scheme() == QLatin1String("http") && serviceEndpointIsLoopback(url.host())));
    if (!allowed)
        return std::nullopt;
    return url;
}

QString hostAndPort(const QUrl& address)
{
    const int fallbackPort = address.scheme() == QLatin1String("https") ? 443 : 80;
    QString host = address.host();
    // QUrl gives an IPv6 host without brackets; they keep its colons apart from the port's, as in
    // "[::1]:8080".
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return host + QLatin1Char(':') + QString::number(address.port(fallbackPort));
}

QUrl below(const QUrl& address, const QString& name)
{
    QUrl url = address;
    QString path = url.path();
    // "/v1" and "/v1/" both lead to "/v1/models"; `name` should bring no leading slash of its own.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + name);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

} // namespace pellandrine::ServiceEndpoint
