import QtQuick
import Quorvelle.Extras

// The 28 extra kinds, "weekNumber" to "bookmarks", dispatched in one place with the extras'
// models, settings and gallery samples. WidgetView loads it as the room declares it.
ExtraWidgetView {
    required host

    widget: host.widget
    isPreview: host.isPreview
}
