#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace quorvelle {

// A key and the modifiers held with it, for a hot key that works from any application. The key is
// named by its place on the keyboard, as a US layout labels it ('V', '1'), so the combination stays
// where it is whatever layout the user types with.
struct KeyCombination {
    enum Modifier : quint8 { control = 1, alt = 2, super = 4 };

    char key = 0;
    quint8 modifiers = 0;

    bool operator==(const KeyCombination&) const = default;

    // The way the desktop writes it: "Ctrl+Alt+Super+D", "Alt+Super+V".
    [[nodiscard]] QString text() const
    {
        QString out;
        if (modifiers & control)
            out += QStringLiteral("Ctrl+");
        if (modifiers & alt)
            out += QStringLiteral("Alt+");
        if (modifiers & super)
            out += QStringLiteral("Super+");
        return out + QChar::fromLatin1(key);
    }
};

} // namespace quorvelle
