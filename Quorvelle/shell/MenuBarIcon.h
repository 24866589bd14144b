#pragma once

#include <PellandrineCore/shell/MenuBarLabel.h>

#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPalette>

namespace quorvelle {

// The status item's picture: the label's symbol, and its count drawn beside it, as a symbolic icon
// in the tray's own ink: white on a dark tray, near-black on a light one, each with a faint rim of
// the other so it still reads where the guess is wrong. Panels draw tray icons square, so the symbol
// moves left to make room for the count instead of the picture growing wider.
class MenuBarIcon {
public:
    enum class Ink { light, dark };

    // The ink that reads on a tray drawn in `palette`'s window colour.
    [[nodiscard]] static Ink inkFor(const QPalette& palette);
    // A square image of `size` pixels, transparent around the drawing.
    [[nodiscard]] static QImage render(const pellandrine::MenuBarLabel& label, int size, Ink ink = Ink::light);
    // The label at the sizes panels ask for.
    [[nodiscard]] static QIcon icon(const pellandrine::MenuBarLabel& label, Ink ink = Ink::light);
};

} // namespace quorvelle
