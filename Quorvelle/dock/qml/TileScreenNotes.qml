import QtQuick
import Quorvelle

// Screen Notes. The tile of WidgetView, which loads it by name.
ActionWidget {
    required property WidgetView host

    symbol: "mappin.and.ellipse"
    title: "Notes"
    tint: SystemColors.screenNotesAccent
    help: "Capture the screen and add notes (Ctrl+Alt+Super+N)"
    action: () => host.context.captureScreenNotes()
}
