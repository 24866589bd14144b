#pragma once

#include <QtCore/QtGlobal>

namespace pellandrine {

// The colours of the size chart and of the rows that list the same items: eight named system
// colours taken by position, and gray for the "Smaller items" node. Core names them; the views
// turn the names into their dark-theme values.
enum class SunburstColor : quint8 { blue, purple, pink, orange, yellow, green, teal, indigo, gray };

} // namespace pellandrine
