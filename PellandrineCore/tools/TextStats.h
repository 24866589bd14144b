#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace pellandrine {

// The counts of the text counter tile.
struct TextStats {
    // User-perceived characters (extended grapheme clusters: an emoji with modifiers is one).
    qint64 characters = 0;
    // Words by ICU's word segmentation, which splits Chinese, Japanese and Thai by dictionary;
    // punctuation and spaces are not words, numbers are.
    qint64 words = 0;
    // 0 for an empty text, else one more than the line ends, less one when the text ends with
    // one. A line end is CRLF, LF or a lone CR, so text from Windows counts its lines too.
    qint64 lines = 0;

    TextStats() = default;
    explicit TextStats(const QString& text);

    friend bool operator==(const TextStats&, const TextStats&) = default;
};

} // namespace pellandrine
