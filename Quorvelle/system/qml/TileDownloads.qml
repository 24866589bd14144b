import QtQuick
import Quorvelle.System

// The downloads folder. WidgetView loads it as the room declares it.
DownloadsWidget {
    required host
    required downloads

    isPreview: host.isPreview
}
