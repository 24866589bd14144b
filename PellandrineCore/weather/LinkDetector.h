#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

namespace pellandrine {

// Finds web links in free text, the way a desktop's link detector does: addresses written with
// "http://" or "https://", and bare host names such as "zoom.us/j/1" or "www.example.com", which
// come back with "http://" in front. Nothing else counts as a link: mail addresses and other schemes
// ("mailto:", "file:", "javascript:") are passed over, so every URL this gives is a web address
// with a host.
class LinkDetector {
public:
    // The links of `text` in reading order. Only the first `kMaxScannedLength` characters are
    // looked at: event notes come from other people and can be arbitrarily long.
    [[nodiscard]] static QList<QUrl> links(const QString& text);

    static constexpr qsizetype kMaxScannedLength = 1024 * 1024;
};

} // namespace pellandrine
