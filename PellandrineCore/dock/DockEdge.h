#pragma once

namespace pellandrine {

// The screen edge the bar sits on. Popovers open on the side of the bar that faces the screen.
enum class DockEdge { Bottom, Left, Right };

} // namespace pellandrine
