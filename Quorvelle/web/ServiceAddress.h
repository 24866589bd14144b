#pragma once

#include <QtCore/QLatin1String>
#include <QtCore/QString>
#include <QtCore/QUrl>

namespace quorvelle {

// The address of a web service the user may point elsewhere (a self-hosted one): `stored`, the
// user's setting, when it is a whole http or https address with a host, else `fallback`.
inline QUrl serviceAddress(const QString& stored, QLatin1String fallback)
{
    const QUrl url(stored, QUrl::StrictMode);
    const bool usable = url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    return usable ? url : QUrl(fallback);
}

} // namespace quorvelle
