import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Tools

// The tile of one developer or text tool kind, wired to the tool models, the clipboard text and the
// copy action; in the gallery (isPreview) the probe tiles show fixed samples and ask for nothing.
// A kind joins with one line in `tiles` below.
BarTile {
    id: root

    required property string widget
    required property TileContext context
    // Null where the context lacks them.
    property ToolModels tools: null
    property bool isPreview: false

    readonly property ToolSettings settings: tools ? tools.settings : null
    // Undefined when the current clip is not text (and always in the gallery).
    readonly property var clipboardText: isPreview || !tools ? undefined : tools.clipboardText
    isDrawn: loader.item !== null

    implicitWidth: isDrawn ? loader.item.implicitWidth : 0
    implicitHeight: isDrawn ? loader.item.implicitHeight : 0

    ToolActions {
        id: actions

        tools: root.tools
    }

    // The gallery's samples: our own names, nothing read from this machine.
    readonly property var samples: ({
        gitStatus: {
            branch: "feature/widgets", ahead: 2, behind: 0, hasUpstream: true,
            files: ["App/DockWidgets.cpp", "App/ToolPanels.cpp", "App/TextToolWidgets.cpp", "project.yml"]
        },
        ports: [{ port: 3000, process: "node" }, { port: 5173, process: "vite" }, { port: 5432, process: "postgres" }],
        docker: ["api", "postgres", "redis"],
        homebrew: ["node", "python@3.12", "shellcheck", "gh", "ffmpeg"],
        simulators: [{ name: "Pixel_8_API_34", runtime: "emulator-5554" }],
        jsonFormatter: "{\"name\":\"Quorvelle\",\"tiles\":8,\"dark\":true}",
        base64: "Hello, Quorvelle",
        hash: "Hello, Quorvelle",
        caseConverter: "quick brown fox",
        urlTools: "https://example.org/page?utm_source=bar&id=7",
        textCounter: "The quick brown fox jumps over the lazy dog.\nTwice.",
        colorConverter: "#FF9F0A",
        qrCode: "https://example.org"
    })
    // The text the clipboard tiles work on: the clip's, or the kind's sample in the gallery.
    readonly property var toolText: isPreview ? samples[widget] : clipboardText
    // Previews of results follow the setting in the bar and are always on in the gallery.
    readonly property bool showsPreview: isPreview
        || (tools !== null && tools.clipboardPreviewInBar)

    // The tile of each kind, one line each, named by the kind's raw value.
    QtObject {
        id: tiles

        property Component gitStatus: root.tools ? probeTile : null
        property Component ports: root.tools ? portsTile : null
        property Component docker: root.tools ? probeTile : null
        property Component homebrew: root.tools ? probeTile : null
        property Component simulators: root.tools ? probeTile : null
        property Component unixTime: unixTimeTile
        property Component uuid: Component {
            ActionWidget {
                symbol: "number"
                title: "UUID"
                tint: SystemColors.purple
                action: () => actions.copyUUID()
            }
        }
        property Component password: root.tools ? passwordTile : null
        property Component loremIpsum: root.tools ? loremTile : null
        property Component calculator: root.tools ? calculatorTile : null
        property Component unitConverter: root.tools ? unitTile : null
        property Component currency: root.tools ? currencyTile : null
        property Component quickNote: root.tools ? noteTile : null
        property Component snippets: root.tools ? snippetsTile : null
        property Component jsonFormatter: root.tools ? textToolTile : null
        property Component base64: root.tools ? textToolTile : null
        property Component hash: root.tools ? textToolTile : null
        property Component caseConverter: root.tools ? textToolTile : null
        property Component urlTools: root.tools ? textToolTile : null
        property Component textCounter: root.tools ? counterTile : null
        property Component colorConverter: root.tools ? colorTile : null
        property Component qrCode: qrTile
    }

    // Copies a text with the kind's symbol, and says so.
    function copier(symbol: string): var {
        return text => actions.copy(text, symbol);
    }

    Component {
        id: probeTile

        ProbeTile {
            // The probes are named for what they check; the git one alone differs from its kind.
            readonly property CommandProbe probe: root.tools[root.widget === "gitStatus" ? "git" : root.widget]

            kind: root.widget
            phase: root.isPreview ? "ready" : probe.phase
            messageTitle: root.isPreview ? "" : probe.title
            messageDetail: root.isPreview ? "" : probe.detail
            value: root.isPreview ? root.samples[root.widget] : probe.value
            folderName: root.isPreview ? "pellandrine" : root.settings.gitFolderName
            refresh: root.isPreview ? null : () => probe.refresh(false)
        }
    }
    Component {
        id: portsTile

        PortsWidget {
            readonly property CommandProbe probe: root.tools.ports

            phase: root.isPreview ? "ready" : probe.phase
            messageTitle: root.isPreview ? "" : probe.title
            messageDetail: root.isPreview ? "" : probe.detail
            value: root.isPreview ? root.samples.ports : probe.value
            refresh: root.isPreview ? null : () => probe.refresh(false)
            open: root.isPreview ? null : port => actions.openPort(port)
        }
    }
    Component {
        id: unixTimeTile

        UnixTimeWidget {
            clipboardText: root.clipboardText
            copy: root.copier("clock.arrow.circlepath")
        }
    }
    Component {
        id: passwordTile

        PasswordWidget {
            length: root.settings.passwordLength
            copyPassword: () => actions.copyPassword()
        }
    }
    Component {
        id: loremTile

        ActionWidget {
            symbol: "text.alignleft"
            title: "Lorem"
            tint: SystemColors.mint
            action: () => actions.copyLorem()

            HoverHandler {
                id: loremHover
            }

            PanelToolTip {
                shown: loremHover.hovered
                text: "Copy a paragraph of placeholder text"
            }
        }
    }
    Component {
        id: calculatorTile

        StatTile {
            readonly property var figures: ToolTileFigures.calculator(root.settings.calculatorExpression)

            symbol: "plus.forwardslash.minus"
            title: "Calculator"
            tint: SystemColors.orange
            value: figures.value
            hasUnit: true
            caption: figures.caption
            tileWidth: 110
        }
    }
    Component {
        id: unitTile

        StatTile {
            readonly property var figures: ToolTileFigures.unitConverter(root.settings.unitValue, root.settings.unitCategory,
                                                                         root.settings.unitFrom, root.settings.unitTo)

            symbol: "ruler.fill"
            title: figures.title
            tint: SystemColors.teal
            value: figures.value
            shorterValues: figures.shorter
            unit: figures.unit
            hasUnit: true
            caption: figures.caption
            tileWidth: 120
        }
    }
    Component {
        id: currencyTile

        CurrencyWidget {
            currency: root.tools.currency
            refreshes: !root.isPreview
        }
    }
    Component {
        id: noteTile

        StatTile {
            symbol: "note.text"
            title: "Note"
            tint: SystemColors.yellow
            value: root.tools.note.firstLine ?? "Empty note"
            caption: "Click to write"
            tileWidth: 150
        }
    }
    Component {
        id: snippetsTile

        StatTile {
            readonly property var figures: ToolTileFigures.snippets(root.tools.snippets, root.tools.snippets.count)

            symbol: "text.badge.plus"
            title: figures.title
            tint: SystemColors.indigo
            value: figures.value
            caption: figures.caption
            tileWidth: 140
        }
    }

    Component {
        id: textToolTile

        TextToolWidget {
            id: textTool

            readonly property string modeKey: ToolTileFigures.textTool(root.widget, 0).modeKey

            tool: root.widget
            text: root.toolText
            showsPreview: root.showsPreview
            mode: root.settings.storedModes[modeKey] ?? 0
            outcomes: root.tools.outcomes
            copy: root.isPreview ? null : root.copier(figures.symbol)
            onModeChosen: index => root.settings.setStoredMode(textTool.modeKey, index)
        }
    }
    Component {
        id: counterTile

        TextCounterWidget {
            text: root.toolText
            outcomes: root.tools.outcomes
            copy: root.isPreview ? null : root.copier("textformat.123")
        }
    }
    Component {
        id: colorTile

        ColorConverterWidget {
            text: root.toolText
            mode: root.settings.storedModes["colorConverter.mode"] ?? 0
            outcomes: root.tools.outcomes
            copy: root.isPreview ? null : root.copier("paintpalette.fill")
            onModeChosen: index => root.settings.setStoredMode("colorConverter.mode", index)
        }
    }
    Component {
        id: qrTile

        QRCodeWidget {
            text: root.toolText
            showsPreview: root.showsPreview
        }
    }

    Loader {
        id: loader

        sourceComponent: tiles[root.widget] ?? null
    }

    // A tile's own menu (the mode buttons'), where it has one under the pointer.
    function openMenu(request: var): bool {
        const item = loader.item;
        return item !== null && typeof item.openMenu === "function" && item.openMenu(request) === true;
    }

    // A tile's own button takes its press before the bar opens the tile's settings.
    function ownsPress(x: real, y: real): bool {
        const item = loader.item;
        return item !== null && typeof item.ownsPress === "function" && item.ownsPress(x, y);
    }
}
