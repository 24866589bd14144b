import QtQuick
import Quorvelle.Utilities

// The colour picker; in the gallery it shows itself and acts on nothing. WidgetView loads it as the room declares it.
ColorPickerWidget {
    required host
    required property UtilityModels utilities

    lastColor: utilities.colorPicker.lastColor
    pick: host.isPreview ? null : () => utilities.colorPicker.pick()
}
