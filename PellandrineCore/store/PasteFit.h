#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

namespace pellandrine {

// What a paste may put into a field that holds at most so much: a paste of megabytes into a
// multi-line editor stalls the main thread laying it out, and past the field's own bound (a note
// file's size, what a service is sent) it would be cut or refused later anyway, out of sight.
namespace PasteFit {

struct Fit {
    // The start of the paste that fits, never half a character.
    QString text;
    // How many of the paste's UTF-16 code units were left out (0: it fits whole).
    qsizetype leftOut = 0;
};

// The longest start of `pasted` that, added to what stays of the field's text (`kept` units, see
// size()), stays within `limit`: UTF-16 code units, or with `utf8` the bytes the text takes in
// UTF-8 (a file's size). A limit of 0 or less takes the paste whole.
[[nodiscard]] Fit fit(qsizetype kept, QStringView pasted, qsizetype limit, bool utf8);

// What to take out of a field whose text grew past `limit` by a route no paste guards (a drop, an
// input method): the fewest whole characters just before `cursor`, where what came in ends, that
// bring it back within the limit; when those are too few, as many from the text's end. Empty
// (start == end) when the text fits.
struct Overflow {
    qsizetype start = 0;
    qsizetype end = 0;
};
[[nodiscard]] Overflow overflow(QStringView text, qsizetype cursor, qsizetype limit, bool utf8);
// The same for a text whose size() is known (`textSize`): the work is that of what is taken out.
[[nodiscard]] Overflow overflow(QStringView text, qsizetype cursor, qsizetype limit, bool utf8, qsizetype textSize);

// The units `text` takes against such a limit.
[[nodiscard]] qsizetype size(QStringView text, bool utf8);

// How much size() of `text` grew when `removed` was replaced at `at` by the `inserted` units that
// are now there, weighed around the change alone: an editor of a megabyte learns its size after a
// keystroke without counting the megabyte. A character the change splits or joins (half of a pair)
// is weighed as it is now and as it was.
[[nodiscard]] qsizetype sizeChange(QStringView text, qsizetype at, QStringView removed, qsizetype inserted, bool utf8);

} // namespace PasteFit

} // namespace pellandrine
