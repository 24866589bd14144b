#pragma once

#include <QtCore/QString>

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

} // namespace ShownText

} // namespace pellandrine
