#pragma once

#include "platform/UserDefaults.h"

#include <QtCore/QLatin1String>
#include <QtCore/QUrl>

namespace quorvelle {

// The address of a web service the user may point elsewhere (a self-hosted one): the setting at
// `key` when it is a whole http or https address with a host, else `fallback`.
inline QUrl serviceAddress(const UserDefaults& defaults, QLatin1String key, QLatin1String fallback)
{
    const QUrl url(defaults.string(key), QUrl::StrictMode);
    const bool usable = url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    return usable ? url : QUrl(fallback);
}

} // namespace quorvelle
