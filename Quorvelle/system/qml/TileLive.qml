import QtQuick
import Quorvelle.System

// The live kinds, dispatched in one place with their samplers, models and actions. WidgetView loads it as the room declares it.
LiveWidgetView {
    required host

    widget: host.widget
    context: host.context
    isPreview: host.isPreview
}
