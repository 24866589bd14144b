import QtQuick
import Quorvelle.Tools

// The developer, calculation and text tools, dispatched in one place. WidgetView loads it as the room declares it.
ToolWidgetView {
    required host

    widget: host.widget
    context: host.context
    isPreview: host.isPreview
}
