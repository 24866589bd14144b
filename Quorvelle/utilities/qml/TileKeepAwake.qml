import QtQuick
import Quorvelle.Utilities

// Keep awake; in the gallery it shows itself and acts on nothing. WidgetView loads it as the room declares it.
KeepAwakeWidget {
    required host
    required property UtilityModels utilities

    isOn: utilities.keepAwake.isOn
    toggle: host.isPreview ? null : () => utilities.keepAwake.toggle()
}
