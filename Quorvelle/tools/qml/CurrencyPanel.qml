import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit
import Quorvelle.Tools

// The currency panel: an amount in one currency, converted into another with the model's reference
// rates, the state of those rates, and a copy button (the panel's Return). The currencies are the
// model's own, so the tile follows every change; each opening asks the model to refresh.
FocusScope {
    id: root

    required property CurrencyModel currency
    required property ToolSettings settings
    // Copies a text and says so; supplied by the settings view.
    required property var copy

    readonly property var figures: ToolPanelFigures.currency(settings.currencyAmount, currency.rates, currency.from,
                                                             currency.to)

    function copyResult() {
        if (root.figures.canCopy)
            root.copy(root.figures.copyText);
    }

    implicitWidth: 308
    implicitHeight: column.implicitHeight
    Keys.onReturnPressed: root.copyResult()
    Keys.onEnterPressed: root.copyResult()
    Component.onCompleted: {
        root.currency.tryAgain();
        root.currency.refresh();
    }

    Column {
        id: column

        width: parent.width
        spacing: 10

        Well {
            width: parent.width

            Item {
                width: parent.width
                height: fromPicker.height

                TextField {
                    FocusRing {
                        cornerRadius: 4
                    }

                    objectName: "amount"
                    Accessible.name: "Amount"
                    // The amount has the keyboard as soon as the panel does.
                    focus: true
                    // Never asks the clipboard on the main thread (see PasteGuard).
                    PasteGuard.enabled: true
                    anchors.left: parent.left
                    anchors.right: fromPicker.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    padding: 0
                    background: null
                    placeholderText: "100"
                    placeholderTextColor: PanelStyle.placeholder
                    color: "white"
                    selectionColor: PanelStyle.selection
                    font.pixelSize: 22
                    font.weight: Font.DemiBold
                    text: root.settings.currencyAmount
                    onTextEdited: root.settings.currencyAmount = text
                    // Return goes on to the panel, which copies the result: once, field or not.
                }

                CurrencyPicker {
                    id: fromPicker

                    objectName: "fromCurrency"
                    accessibleName: "From currency"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    code: root.currency.from
                    currencies: root.currency.currencies
                    onChosen: code => root.currency.from = code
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
                help: "Swap the currencies"
                onClicked: root.currency.swap()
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

                CurrencyPicker {
                    id: toPicker

                    objectName: "toCurrency"
                    accessibleName: "To currency"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    code: root.currency.to
                    currencies: root.currency.currencies
                    onChosen: code => root.currency.to = code
                }
            }
        }

        Item {
            width: parent.width
            height: copyButton.height

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Symbol {
                    objectName: "statusSymbol"
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.currency.isOffline ? "wifi.slash" : "building.columns"
                    size: 10
                    color: status.color
                }

                Text {
                    id: status
                    textFormat: Text.PlainText

                    objectName: "status"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.currency.statusLine
                    color: root.currency.isOffline ? SystemColors.orange : SystemColors.secondaryText
                    font.pixelSize: 10
                }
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

        Text {
            width: parent.width
            text: "Reference rates of the European Central Bank, through frankfurter.app. Updated each working day."
            color: Qt.rgba(1, 1, 1, 0.4)
            font.pixelSize: 10
            wrapMode: Text.Wrap
        }
    }
}
