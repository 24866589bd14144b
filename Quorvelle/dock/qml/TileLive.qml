import QtQuick
import Quorvelle

// The live kinds, dispatched in one place with their samplers, models and actions. The tile of WidgetView, which loads it by name.
LiveWidgetView {
    required property WidgetView host

    widget: host.widget
    context: host.context
    isPreview: host.isPreview
}
