#pragma once

#include <QtGui/QImage>

namespace quorvelle {

// An application icon drawn into a square sRGB bitmap of `pixels` (truncated to whole pixels) and
// tagged for double density, so it shows `pixels` / 2 points wide, sharp on the bar: 32 pixels
// give a 16-point icon. The icon itself unchanged when no bitmap can be made (an empty icon, a
// size below one pixel).
[[nodiscard]] QImage rasterizedIcon(const QImage& image, double pixels);

} // namespace quorvelle
