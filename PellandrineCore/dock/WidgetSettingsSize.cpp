#include "WidgetSettingsSize.h"

namespace pellandrine {

namespace {

double heightOf(DockWidget widget)
{
    switch (widget.kind()) {
    case DockWidget::worldClock: return 170;
    case DockWidget::weather: return 330;
    case DockWidget::pomodoro: return 372;
    case DockWidget::water: return 300;
    case DockWidget::gitStatus:
    case DockWidget::secondCity: return 330;
    case DockWidget::qrCode:
    case DockWidget::snippets:
    case DockWidget::shortcuts: return 380;
    case DockWidget::calculator: return 410;
    case DockWidget::unitConverter: return 300;
    case DockWidget::currency: return 310;
    case DockWidget::quickNote: return 320;
    // Room for the note under the rows on two lines, as the wider fonts of a Linux desktop wrap
    // it; 262 left its second line on the card's edge.
    case DockWidget::countdown: return 276;
    case DockWidget::meetingPlanner: return 340;
    case DockWidget::alarm: return 292;
    case DockWidget::standUp: return 236;
    case DockWidget::habits: return 360;
    case DockWidget::todo: return 400;
    case DockWidget::folder: return 196;
    case DockWidget::bookmarks: return 370;
    default: return WidgetSettingsSize::defaultHeight;
    }
}

} // namespace

QSizeF WidgetSettingsSize::of(std::optional<DockWidget> widget)
{
    return {width, widget ? heightOf(*widget) : emptyHeight};
}

} // namespace pellandrine
