#pragma once

#include "AppcastItem.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace pellandrine {

// The update feed: an RSS 2.0 channel whose items carry the release's version, its enclosure and
// the enclosure's signature in the sparkle namespace. The feed comes from the web and is read as
// untrusted input.
class Appcast {
public:
    static constexpr qint64 maxBytes = 1024 * 1024;
    static inline const QString sparkleNamespace =
        QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

    // The usable items, in the feed's order. Nothing when the feed is larger than maxBytes, is not
    // well-formed XML, declares a document type (and with it entities), or is not an RSS channel.
    // An item without a numeric version, an enclosure address we may fetch, a positive length or
    // a signature is left out.
    [[nodiscard]] static std::optional<QList<AppcastItem>> parse(const QByteArray& feed);

    // The item of the highest version above `ours`; nothing when none is newer. An unknown version
    // of ours (not numeric, "–") counts as older than every release.
    [[nodiscard]] static std::optional<AppcastItem> newest(const QList<AppcastItem>& items, const QString& ours);

    // Compares dotted numbers part by part as numbers ("17.10" > "17.9", "2" == "2.0"); nothing
    // when either is not dotted digits.
    [[nodiscard]] static std::optional<int> compareVersions(const QString& a, const QString& b);

    // Where the feed, its files and their redirects may come from: https, or plain http to this
    // machine's loopback only (a local test server).
    [[nodiscard]] static bool isAllowedAddress(const QUrl& url);
};

} // namespace pellandrine
