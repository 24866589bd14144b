import QtQuick
import Quorvelle

// The 28 extra kinds, "weekNumber" to "bookmarks", dispatched in one place with the extras'
// models, settings and gallery samples. The tile of WidgetView, which loads it by name.
ExtraWidgetView {
    required property WidgetView host

    widget: host.widget
    context: host.context
    isPreview: host.isPreview
}
