import QtQuick
import Quorvelle

// Buddy; the inbox it opens joins later, until then the context's action does nothing. WidgetView loads it as the room declares it.
BuddyWidget {
    required host
    required buddy

    isPreview: host.isPreview
    onAction: host.context.openBuddyInbox()
}
