import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// Screen Notes. WidgetView loads it as the room declares it.
ActionWidget {
    required host

    symbol: "mappin.and.ellipse"
    title: "Notes"
    tint: SystemColors.screenNotesAccent
    help: "Capture the screen and add notes (Ctrl+Alt+Super+N)"
    action: () => host.context.act("screennotes.capture")
}
