import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Tools

// A currency code picker of the currency panel, 80 points wide: the rates' codes (the bound code
// alone while there are none), with the bound currency's name as its tooltip.
PanelComboBox {
    id: root

    required property string code
    required property var currencies
    signal chosen(string code)

    readonly property var options: ToolPanelFigures.currencyOptions(currencies, code)

    width: 80
    model: options
    currentIndex: options.indexOf(code)
    onActivated: index => root.chosen(root.options[index])

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        shown: hover.hovered && !root.popupOpen
        text: ToolPanelFigures.currencyName(root.code)
    }
}
