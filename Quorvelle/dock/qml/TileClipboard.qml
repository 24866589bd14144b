import QtQuick
import Quorvelle

// The clipboard history; a click opens the shelf. The tile of WidgetView, which loads it by name.
ClipboardWidget {
    required property WidgetView host

    clipboard: host.context.clipboard
    showsPreview: host.context.clipboard.settings.clipboardPreviewInBar
    onAction: host.context.openClipboard()
}
