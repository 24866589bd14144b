import QtQuick
import Quorvelle

// The developer, calculation and text tools, dispatched in one place. The tile of WidgetView, which loads it by name.
ToolWidgetView {
    required property WidgetView host

    widget: host.widget
    context: host.context
    isPreview: host.isPreview
}
