import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The screenshot button; in the gallery the tile only shows itself. WidgetView loads it as the room declares it.
ActionWidget {
    required host

    symbol: "camera.viewfinder"
    title: "Shot"
    tint: SystemColors.indigo
    action: host.isPreview ? null : () => host.context.act("screennotes.screenshot")
}
