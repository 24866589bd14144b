import QtQuick
import Quorvelle.Utilities

// The emoji; in the gallery it shows itself and acts on nothing. WidgetView loads it as the room declares it.
EmojiWidget {
    required host
    required property UtilityModels utilities

    emoji: utilities.emoji.emoji
    canOpenPicker: utilities.emoji.canOpenPicker
    copy: host.isPreview ? null : index => utilities.emoji.copy(index)
    openPicker: host.isPreview ? null : () => utilities.emoji.openPicker()
}
