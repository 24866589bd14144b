import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Calendar
import Quorvelle.Extras

// The bookmarks tile: one site icon per bookmark, up to six, each opening its address in the
// browser; with none, an invitation to add some. A click beside the icons opens the tile's
// settings, where sites are added and removed.
Item {
    id: root

    required property BookmarkStore bookmarks
    // Opens an address; null opens nothing.
    property var open: (url => WebLink.open(url))

    readonly property var items: bookmarks ? bookmarks.items : []
    readonly property int count: items.length

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    // A press on a site icon belongs to it, not to the tile's click.
    function ownsPress(x: real, y: real): bool {
        const row = root.count > 0 ? content.item : null;
        if (!row)
            return false;
        const point = row.mapFromItem(root, x, y);
        const site = row.childAt(point.x, point.y);
        return site !== null && site.objectName === "site";
    }

    DockTile {
        id: frame

        fixedWidth: root.count === 0 ? 150 : 34 * root.count + 20

        // Only the drawn one takes room in the card.
        Loader {
            id: content

            sourceComponent: root.count === 0 ? emptyContent : sitesContent
        }
    }

    Component {
        id: emptyContent

        Column {
            objectName: "empty"
            width: 126
            spacing: 3

            CardHeader {
                symbol: "bookmark.fill"
                title: "Bookmarks"
                tint: SystemColors.indigo
            }
            Text {
                objectName: "emptyTitle"
                text: "Add a site"
                color: "white"
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            TileCaption {
                objectName: "emptyCaption"
                text: "Click to add up to six"
            }
        }
    }

    Component {
        id: sitesContent

        Row {
            objectName: "sites"
            spacing: 4

            Repeater {
                model: root.items

                ButtonBase {
                    id: site

                    required property var modelData

                    objectName: "site"
                    // It opens a web page: a link to a screen reader, pressed like any button.
                    Accessible.role: Accessible.Link
                    accessibleName: modelData.shownURL
                    implicitWidth: icon.implicitWidth
                    implicitHeight: icon.implicitHeight
                    onClicked: {
                        if (typeof root.open === "function")
                            root.open(site.modelData.url);
                    }

                    SiteIcon {
                        id: icon

                        objectName: "siteIcon"
                        host: site.modelData.siteHost
                        icons: root.bookmarks.icons
                        size: 30
                    }

                    PanelToolTip {
                        objectName: "help"
                        shown: site.hovered
                        text: site.modelData.shownURL
                    }
                }
            }
        }
    }
}
