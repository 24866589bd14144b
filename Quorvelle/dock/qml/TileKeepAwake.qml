import QtQuick
import Quorvelle

// Keep awake; in the gallery it shows itself and acts on nothing. The tile of WidgetView, which loads it by name.
KeepAwakeWidget {
    required property WidgetView host

    isOn: host.context.utilities.keepAwake.isOn
    toggle: host.isPreview ? null : () => host.context.utilities.keepAwake.toggle()
}
