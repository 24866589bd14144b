import QtQuick
import Quorvelle.Buddy

// Buddy; a click opens its inbox of notes. WidgetView loads it as the room declares it.
BuddyWidget {
    required host
    required buddy

    isPreview: host.isPreview
    onAction: host.context.act("buddy.toggleInbox")
}
