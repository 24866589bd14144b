#pragma once

#include <QtCore/QRectF>

namespace pellandrine {

// One screen as the placement rules see it, in Qt's desktop coordinates (origin top-left, y down):
// its whole frame and the part left over by panels that reserve space (the visible frame).
struct ScreenArea {
    QRectF frame;
    QRectF visibleFrame;
};

} // namespace pellandrine
