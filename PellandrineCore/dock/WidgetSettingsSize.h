#pragma once

#include "DockWidget.h"

#include <QtCore/QSizeF>

#include <optional>

namespace pellandrine {

// The size of the widget settings card for a kind: always 340 points wide, as tall as the kind's
// pane needs; 420 high while no kind is chosen, 200 for a kind with no height of its own.
struct WidgetSettingsSize {
    static constexpr double width = 340;
    static constexpr double emptyHeight = 420;
    static constexpr double defaultHeight = 200;

    [[nodiscard]] static QSizeF of(std::optional<DockWidget> widget);
};

} // namespace pellandrine
