pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Tools

// The unit converter's panel: the category as segments, the value with its unit, a swap button,
// the converted value with its unit and a copy button (the panel's Return). It edits the settings
// the tile shows.
FocusScope {
    id: root

    required property ToolSettings settings
    // Copies a text and says so; supplied by the settings view.
    required property var copy

    readonly property var figures: ToolPanelFigures.units(settings.unitValue, settings.unitCategory, settings.unitFrom,
                                                          settings.unitTo)

    function copyResult() {
        if (root.figures.canCopy)
            root.copy(root.figures.copyText);
    }

    implicitWidth: 308
    implicitHeight: column.implicitHeight
    Keys.onReturnPressed: root.copyResult()
    Keys.onEnterPressed: root.copyResult()

    Column {
        id: column

        width: parent.width
        spacing: 10

        // One segment per category, in their order.
        Rectangle {
            objectName: "categories"
            width: parent.width
            height: 26
            radius: 7
            color: Qt.rgba(1, 1, 1, 0.08)

            Row {
                anchors.fill: parent
                anchors.margins: 2

                Repeater {
                    model: root.figures.categories

                    Rectangle {
                        id: segment

                        required property var modelData
                        readonly property bool selected: root.figures.category === modelData.name

                        objectName: "category-" + modelData.name
                        width: (parent.width) / 4
                        height: 22
                        radius: 6
                        color: selected ? Qt.rgba(1, 1, 1, 0.24) : "transparent"

                        Text {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: segment.modelData.title
                            color: "white"
                            font.pixelSize: 12
                            font.weight: segment.selected ? Font.DemiBold : Font.Normal
                        }

                        ButtonBase {
                            anchors.fill: parent
                            hoverEnabled: false
                            accessibleName: segment.modelData.title
                            Accessible.role: Accessible.RadioButton
                            Accessible.checkable: true
                            Accessible.checked: segment.selected
                            onClicked: root.settings.chooseUnitCategory(segment.modelData.name)
                        }
                    }
                }
            }
        }

        Well {
            width: parent.width

            Item {
                width: parent.width
                height: fromPicker.height

                TextField {
                    FocusRing {
                        cornerRadius: 4
                    }

                    objectName: "value"
                    Accessible.name: "Value"
                    // The value has the keyboard as soon as the panel does.
                    focus: true
                    // Never asks the clipboard on the main thread (see PasteGuard).
                    PasteGuard.enabled: true
                    anchors.left: parent.left
                    anchors.right: fromPicker.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    padding: 0
                    background: null
                    placeholderText: "1"
                    placeholderTextColor: PanelStyle.placeholder
                    color: "white"
                    selectionColor: PanelStyle.selection
                    font.pixelSize: 22
                    font.weight: Font.DemiBold
                    text: root.settings.unitValue
                    onTextEdited: root.settings.unitValue = text
                    // Return goes on to the panel, which copies the result: once, field or not.
                }

                PanelComboBox {
                    id: fromPicker

                    objectName: "fromUnit"
                    accessibleName: "From unit"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 76
                    model: root.figures.units
                    currentIndex: root.figures.units.indexOf(root.settings.unitFrom)
                    onActivated: index => root.settings.unitFrom = root.figures.units[index]
                }
            }
        }

        Item {
            width: parent.width
            height: swapButton.height

            CircleButton {
                id: swapButton

                objectName: "swap"
                anchors.horizontalCenter: parent.horizontalCenter
                systemImage: "arrow.up.arrow.down"
                help: "Swap the units"
                onClicked: root.settings.swapUnits()
            }
        }

        Well {
            width: parent.width

            Item {
                width: parent.width
                height: toPicker.height

                PanelResultText {
                    objectName: "result"
                    anchors.left: parent.left
                    anchors.right: toPicker.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.figures.text
                }

                PanelComboBox {
                    id: toPicker

                    objectName: "toUnit"
                    accessibleName: "To unit"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 76
                    model: root.figures.units
                    currentIndex: root.figures.units.indexOf(root.settings.unitTo)
                    onActivated: index => root.settings.unitTo = root.figures.units[index]
                }
            }
        }

        Item {
            width: parent.width
            height: copyButton.height

            ProminentButton {
                id: copyButton

                objectName: "copyResult"
                anchors.right: parent.right
                text: "Copy Result"
                enabled: root.figures.canCopy
                onClicked: root.copyResult()
            }
        }
    }
}
