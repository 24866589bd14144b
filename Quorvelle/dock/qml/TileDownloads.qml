import QtQuick
import Quorvelle

// The downloads folder. The tile of WidgetView, which loads it by name.
DownloadsWidget {
    required property WidgetView host

    downloads: host.context.downloads
    isPreview: host.isPreview
}
