import QtQuick
import Quorvelle

// The colour picker; in the gallery it shows itself and acts on nothing. The tile of WidgetView, which loads it by name.
ColorPickerWidget {
    required property WidgetView host

    lastColor: host.context.utilities.colorPicker.lastColor
    pick: host.isPreview ? null : () => host.context.utilities.colorPicker.pick()
}
