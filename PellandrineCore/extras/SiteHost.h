#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

namespace pellandrine {

// How a bookmarked site is named on its icon: the host without "www.", its letter, and the colour
// of its letter tile, the same on every launch.
struct SiteHost {
    // Letter tiles take one of this many colours.
    static constexpr int kPaletteSize = 8;

    // The address's host in its encoded (ASCII) form, or the whole address text when it has none;
    // then a leading "www." (lower case, exactly) is dropped.
    [[nodiscard]] static QString of(const QUrl& url);
    // The first character (a whole grapheme) upper-cased; "?" for an empty host.
    [[nodiscard]] static QString letter(const QString& host);
    // The sum of the host's code points (wrapping in 64 bits), modulo the palette's size.
    [[nodiscard]] static int paletteIndex(const QString& host);
};

} // namespace pellandrine
