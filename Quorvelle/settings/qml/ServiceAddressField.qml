import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Settings

// The rows of a service the user runs for us: its address, why typing there is not used when it
// is not, any rows given as children (the language model's name), and whether the service
// answers. Whether it answers is asked again when the pane shows and after each edit:
//     ServiceAddressField { service: root.translationService; fieldName: "Translation service address"; objectNamePrefix: "translation" }
Column {
    id: root

    required property ServiceAddressSettings service
    // Names the field and its captions apart from those of another service on the same pane:
    // "endpoint", "endpointProblem" and "availability", after the prefix when there is one.
    property string objectNamePrefix: ""
    // What a screen reader calls the address field ("Language model server").
    required property string fieldName
    default property alias rows: extraRows.data

    function named(name) {
        return root.objectNamePrefix === "" ? name
            : root.objectNamePrefix + name.charAt(0).toUpperCase() + name.slice(1);
    }

    width: parent ? parent.width : implicitWidth

    SettingsValueRow {
        label: "Server"

        PanelTextField {
            objectName: root.named("endpoint")
            Accessible.name: root.fieldName
            width: 300
            placeholderText: root.service.defaultEndpoint
            text: root.service.endpoint
            onTextEdited: root.service.editEndpoint(text)
            onEditingFinished: {
                root.service.refresh();
                text = Qt.binding(() => root.service.endpoint);
            }
        }
    }
    SettingsCaption {
        objectName: root.named("endpointProblem")
        visible: text !== ""
        text: root.service.endpointProblem
        color: "#ff6961"
    }
    Column {
        id: extraRows

        width: parent.width
    }
    SettingsCaption {
        objectName: root.named("availability")
        topPadding: 2
        text: root.service.isChecking && root.service.availability === ""
            ? "Asking the server…" : root.service.availability
        color: root.service.isAvailable ? "#63d17a" : Qt.rgba(1, 1, 1, 0.55)
    }
}
