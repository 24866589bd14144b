#pragma once

#include <QtCore/QString>

namespace quorvelle {

class Pasteboard;

// Puts a text on the clipboard marked as concealed (a generated password): pasting gives the text
// as usual, while clipboard histories that honour the markers, our own among them, do not record
// it. KDE's history reads "x-kde-passwordManagerHint"; others read the concealed type.
class ConcealedCopy {
public:
    static constexpr auto passwordManagerHint = "x-kde-passwordManagerHint";
    static constexpr auto concealedType = "org.nspasteboard.ConcealedType";

    // Replaces the whole clipboard: the text, the hint "secret" and the concealed type with
    // empty data. No other marker: the text stays on the clipboard to be pasted.
    static void copyConcealed(Pasteboard& pasteboard, const QString& text);
};

} // namespace quorvelle
