import QtQuick
import Quorvelle

// Keep awake; in the gallery it shows itself and acts on nothing. WidgetView loads it as the room declares it.
KeepAwakeWidget {
    required property WidgetView host

    isOn: host.context.utilities.keepAwake.isOn
    toggle: host.isPreview ? null : () => host.context.utilities.keepAwake.toggle()
}
