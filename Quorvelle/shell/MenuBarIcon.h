#pragma once

#include <PellandrineCore/shell/MenuBarLabel.h>

#include <QtGui/QIcon>
#include <QtGui/QImage>

namespace quorvelle {

// The status item's picture: the label's symbol, and its count drawn beside it, in white with a dark
// rim so that it reads on light and dark panels alike. Panels draw tray icons square, so the symbol
// moves left to make room for the count instead of the picture growing wider.
class MenuBarIcon {
public:
    // A square image of `size` pixels, transparent around the drawing.
    [[nodiscard]] static QImage render(const pellandrine::MenuBarLabel& label, int size);
    // The label at the sizes panels ask for.
    [[nodiscard]] static QIcon icon(const pellandrine::MenuBarLabel& label);
};

} // namespace quorvelle
