import QtQuick
import Quorvelle.Dock
import Quorvelle.Tools

// The settings popover's content for the tool kinds with a panel: it picks the kind's panel and
// wires it to the tool models, the clipboard history and the toast. Every other kind goes to one
// place, `otherKinds` below.
FocusScope {
    id: root

    required property string widget
    required property TileContext context
    required property ToolModels tools
    readonly property ToolSettings settings: tools ? tools.settings : null
    // The panel shown; null for a kind this view hands on.
    readonly property Item panel: loader.item

    // The panel of each tool kind that has one, one line each, named by the kind's raw value.
    QtObject {
        id: panels

        property Component gitStatus: root.tools ? gitPanel : null
        property Component password: root.tools ? passwordPanel : null
        property Component qrCode: root.tools ? qrPanel : null
        property Component calculator: root.tools ? calculatorPanel : null
        property Component unitConverter: root.tools ? unitPanel : null
        property Component currency: root.tools ? currencyPanel : null
        property Component quickNote: root.tools ? notePanel : null
        property Component snippets: root.tools ? snippetsPanel : null
    }

    // The settings of every kind that is not a tool kind with a panel: only those kinds are declared
    // with this pane, so what reaches this view otherwise has none.
    readonly property Component otherKinds: null

    // Copies a text through the clipboard history, with the toast "Copied" under the shown kind's
    // symbol.
    function copy(text: string): bool {
        return actions.copy(text, DockWidgetCatalogue.symbol(root.widget));
    }

    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight

    ToolActions {
        id: actions

        tools: root.tools
    }

    Component {
        id: gitPanel

        GitStatusPanel {
            probe: root.tools.git
            settings: root.settings
        }
    }
    Component {
        id: passwordPanel

        PasswordPanel {
            settings: root.settings
            copyPassword: () => actions.copyPassword()
        }
    }
    Component {
        id: qrPanel

        QRCodePanel {
            text: root.tools.clipboardText
            copyImage: text => actions.copyQRCode(text)
        }
    }
    Component {
        id: calculatorPanel

        CalculatorPanel {
            settings: root.settings
            copy: text => root.copy(text)
        }
    }
    Component {
        id: unitPanel

        UnitConverterPanel {
            settings: root.settings
            copy: text => root.copy(text)
        }
    }
    Component {
        id: currencyPanel

        CurrencyPanel {
            currency: root.tools.currency
            settings: root.settings
            copy: text => root.copy(text)
        }
    }
    Component {
        id: notePanel

        QuickNotePanel {
            note: root.tools.note
        }
    }
    Component {
        id: snippetsPanel

        SnippetsPanel {
            snippets: root.tools.snippets
            copy: text => root.copy(text)
        }
    }

    Loader {
        id: loader

        objectName: "toolPanel"
        width: root.width
        focus: true
        sourceComponent: panels[root.widget] ?? root.otherKinds
        // The panel takes the keyboard: its main button answers Return, its field takes typing.
        onLoaded: item.forceActiveFocus()
    }
}
