#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

namespace pellandrine {

// What a view is given of a text that came from a file: the file may hold megabytes in one value
// (a hand-edited title, a pasted address), and laying that out stalls the main thread for seconds.
// The value itself is kept whole and written back as it was; only what is shown is cut.
namespace ShownText {

// The longest text a tile or a list row is given: far more than any row can show.
inline constexpr qsizetype kMaxLength = 512;

// `text` when it has at most `maxLength` characters; else its first characters (never half a
// surrogate pair) followed by "…", `maxLength` characters in all.
[[nodiscard]] QString cut(const QString& text, qsizetype maxLength = kMaxLength);

// The longest run of characters with no white space that an editor may still wrap at words. Qt
// looks for a word's end before it breaks a line inside the word, again for every line of it, so
// wrapping a run of a megabyte at words takes minutes; a run this long takes under a millisecond,
// and no word or address a person types is longer.
inline constexpr qsizetype kMaxWordWrapRun = 4096;

// Whether `text` holds a run of more than `maxRun` characters with no white space, which an editor
// must wrap anywhere rather than at words.
[[nodiscard]] bool hasUnbrokenRun(QStringView text, qsizetype maxRun = kMaxWordWrapRun);

} // namespace ShownText

} // namespace pellandrine
