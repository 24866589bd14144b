import QtQuick
import Quorvelle

// The clipboard history; a click opens the shelf. WidgetView loads it as the room declares it.
ClipboardWidget {
    required property WidgetView host

    clipboard: host.context.clipboard
    showsPreview: host.context.clipboard.settings.clipboardPreviewInBar
    onAction: host.context.openClipboard()
}
