import QtQuick
import Quorvelle.Clipboard

// The clipboard history; a click opens the shelf. WidgetView loads it as the room declares it.
ClipboardWidget {
    required host
    required clipboard

    showsPreview: clipboard.settings.clipboardPreviewInBar
    onAction: host.context.act("clipboard.toggle")
}
