import QtQuick
import Quorvelle

// The emoji; in the gallery it shows itself and acts on nothing. The tile of WidgetView, which loads it by name.
EmojiWidget {
    required property WidgetView host

    emoji: host.context.utilities.emoji.emoji
    canOpenPicker: host.context.utilities.emoji.canOpenPicker
    copy: host.isPreview ? null : index => host.context.utilities.emoji.copy(index)
    openPicker: host.isPreview ? null : () => host.context.utilities.emoji.openPicker()
}
