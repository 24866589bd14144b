import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// Translate; the tile hands over its own bar entry. WidgetView loads it as the room declares it.
ActionWidget {
    required host

    symbol: "translate"
    title: "Translate"
    tint: SystemColors.teal
    help: "Translate the text on the clipboard"
    action: host.itemID === "" ? null : () => host.context.act("translate.toggle", [host.itemID])
}
