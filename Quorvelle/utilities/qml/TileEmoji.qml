import QtQuick
import Quorvelle

// The emoji; in the gallery it shows itself and acts on nothing. WidgetView loads it as the room declares it.
EmojiWidget {
    required property WidgetView host

    emoji: host.context.utilities.emoji.emoji
    canOpenPicker: host.context.utilities.emoji.canOpenPicker
    copy: host.isPreview ? null : index => host.context.utilities.emoji.copy(index)
    openPicker: host.isPreview ? null : () => host.context.utilities.emoji.openPicker()
}
