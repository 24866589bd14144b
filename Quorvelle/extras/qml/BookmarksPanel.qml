import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Calendar
import Quorvelle.Extras

// The bookmarks widget's settings: an address field (six sites at most), a warning when the last
// address was refused, and one row per site with its icon and host; a click on a row opens the
// site in the browser. Every change goes to the bookmark store at once, which saves it.
FocusScope {
    id: root

    required property BookmarkStore bookmarks

    readonly property bool isFull: bookmarks.items.length > 5
    // Why the last add was refused, empty when it was not; only the next add changes it.
    property string refusal: ""

    // The store trims and completes the text; refused, it stays in the field to be corrected (or
    // added once a site is deleted, when six are kept already).
    function add() {
        const full = root.isFull;
        const ok = root.bookmarks.add(field.text);
        root.refusal = ok ? "" : full ? "Six sites is the most. Delete one to add another." : "That is not a web address.";
        if (ok)
            field.text = "";
    }

    implicitWidth: 308
    implicitHeight: 296

    AddField {
        id: field

        objectName: "addField"
        width: parent.width
        placeholder: root.isFull ? "Six sites at most" : "Address, like example.com"
        isDisabled: root.isFull
        onAdd: root.add()
    }

    Text {
        id: warning

        objectName: "warning"
        y: field.height + 10
        visible: root.refusal !== ""
        text: root.refusal
        textFormat: Text.PlainText
        color: SystemColors.orange
        font.pixelSize: 10
    }

    Text {
        objectName: "emptyHint"
        y: list.y + 4
        width: parent.width
        visible: root.bookmarks.items.length === 0
        text: "Add up to six sites. Their icons come from each site and stay on this computer."
        wrapMode: Text.Wrap
        color: SystemColors.secondaryText
        font.pixelSize: 11
    }

    PanelList {
        id: list

        objectName: "bookmarkList"
        y: field.height + 10 + (warning.visible ? warning.height + 10 : 0)
        width: parent.width
        height: parent.height - y
        model: KeyedRows { entries: root.bookmarks.items }

        delegate: ListRow {
            id: row

            required property var entry

            objectName: "bookmarkRow"
            width: ListView.view.width
            // The host without "www.", as the icon is looked up by.
            title: row.entry.siteHost
            detail: row.entry.shownURL
            leading: Component {
                SiteIcon {
                    host: row.entry.siteHost
                    icons: root.bookmarks.icons
                    size: 24
                }
            }
            onDeleteRequested: root.bookmarks.remove(row.entry.id)

            // Beneath the row's own controls, so the delete button keeps its click and the menu its
            // right click.
            ButtonBase {
                id: openArea

                objectName: "openArea"
                z: -1
                anchors.fill: parent
                accessibleName: "Open " + row.entry.shownURL
                Accessible.role: Accessible.Link
                onClicked: WebLink.open(row.entry.url)

                PanelToolTip {
                    shown: openArea.hovered
                    text: "Click to open"
                }
            }
        }
    }
}
