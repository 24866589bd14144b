pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit
import Quorvelle.Tools

// The calculator's panel: the expression the tile shows, its live result, a keypad of twenty keys
// and a copy button. Typing and the keys edit the same text; Return copies the result.
FocusScope {
    id: root

    required property ToolSettings settings
    // Copies a text and says so; supplied by the settings view.
    required property var copy

    readonly property var figures: ToolPanelFigures.calculator(settings.calculatorExpression)
    readonly property list<string> keys: ["C", "(", ")", "÷", "7", "8", "9", "×", "4", "5", "6", "−", "1", "2", "3", "+",
                                 "0", ".", "%", "="]
    readonly property list<string> operators: ["÷", "×", "−", "+", "="]
    // What a screen reader calls the keys whose face is not a word it reads well.
    readonly property var keyNames: ({ "C": "Clear", "(": "Left parenthesis", ")": "Right parenthesis",
                                       "÷": "Divide", "×": "Multiply", "−": "Minus", "+": "Plus",
                                       "=": "Equals", ".": "Decimal point", "%": "Percent" })

    // The decimal key shows the point the results are written with.
    readonly property string decimalPoint: ToolPanelFigures.decimalPoint()

    function face(key: string): string {
        return key === "." ? root.decimalPoint : key;
    }
    function press(key: string) {
        root.settings.calculatorExpression = ToolPanelFigures.pressKey(root.settings.calculatorExpression, face(key));
    }
    function copyResult() {
        if (root.figures.canCopy)
            root.copy(root.figures.copyText);
    }

    implicitWidth: 308
    implicitHeight: column.implicitHeight
    // The user can type at once: the field takes the keyboard each time the panel is shown.

    Column {
        id: column

        width: parent.width
        spacing: 10

        Well {
            width: parent.width

            Column {
                width: parent.width
                spacing: 2

                TextField {
                    id: field

                    FocusRing {
                        cornerRadius: 4
                    }

                    // Never asks the clipboard on the main thread (see PasteGuard).
                    PasteGuard.enabled: true

                    objectName: "expression"
                    Accessible.name: "Expression"
                    focus: true
                    width: parent.width
                    padding: 0
                    background: null
                    placeholderText: "2 × (3 + 4)"
                    placeholderTextColor: PanelStyle.placeholder
                    horizontalAlignment: TextInput.AlignRight
                    color: "white"
                    selectionColor: PanelStyle.selection
                    font.family: "monospace"
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    text: root.settings.calculatorExpression
                    onTextEdited: root.settings.calculatorExpression = text
                    onAccepted: root.copyResult()
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "result"
                    width: parent.width
                    height: 36
                    text: root.figures.text
                    color: "white"
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 30
                    font.weight: Font.DemiBold
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 15
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }

        Grid {
            objectName: "keypad"
            width: parent.width
            columns: 4
            columnSpacing: 6
            rowSpacing: 6

            Repeater {
                model: root.keys

                ButtonBase {
                    id: key

                    required property string modelData
                    readonly property bool isOperator: root.operators.indexOf(modelData) >= 0

                    objectName: "key-" + modelData
                    width: (column.width - 18) / 4
                    height: 34
                    accessibleName: root.keyNames[modelData] ?? modelData
                    onClicked: root.press(key.modelData)

                    PressStyle {
                        anchors.fill: parent
                        pressed: key.pressed
                        pressScale: 0.9
                        cornerRadius: 10

                        Rectangle {
                            width: key.width
                            height: key.height
                            radius: 10
                            color: key.isOperator ? SystemColors.orange
                                                  : Qt.rgba(1, 1, 1, key.modelData === "C" ? 0.2 : 0.1)

                            Text {
                                objectName: "face"
                                anchors.centerIn: parent
                                text: root.face(key.modelData)
                                textFormat: Text.PlainText
                                color: "white"
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                            }
                        }
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: copyButton.height

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Type or click. Return copies the result."
                color: SystemColors.secondaryText
                font.pixelSize: 10
            }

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
