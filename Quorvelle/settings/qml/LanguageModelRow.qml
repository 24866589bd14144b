import QtQuick
import Quorvelle

// The language model Ask Buddy talks to: an OpenAI-compatible chat server on this machine (a
// llama.cpp server, Ollama) or one reached over https, and the model it should use. Whether a
// model answers there is asked again when the pane shows and after each edit.
SettingsSection {
    id: root

    required property LanguageModelSettings languageModel

    header: "Ask Buddy"

    SettingsValueRow {
        label: "Server"

        PanelTextField {
            objectName: "endpoint"
            width: 300
            placeholderText: root.languageModel.defaultEndpoint
            text: root.languageModel.endpoint
            onTextEdited: root.languageModel.editEndpoint(text)
            onEditingFinished: {
                root.languageModel.refresh();
                text = Qt.binding(() => root.languageModel.endpoint);
            }
        }
    }
    SettingsCaption {
        objectName: "endpointProblem"
        visible: text !== ""
        text: root.languageModel.endpointProblem
        color: "#ff6961"
    }
    SettingsValueRow {
        label: "Model"

        PanelTextField {
            objectName: "modelName"
            width: 300
            placeholderText: "The first the server offers"
            text: root.languageModel.model
            onTextEdited: {
                // Stored trimmed; the field keeps what is typed until the edit is done.
                text = text;
                root.languageModel.editModel(text);
            }
            onEditingFinished: {
                root.languageModel.refresh();
                text = Qt.binding(() => root.languageModel.model);
            }
        }
    }
    SettingsCaption {
        objectName: "availability"
        topPadding: 2
        text: root.languageModel.isChecking && root.languageModel.availability === ""
            ? "Asking the server…" : root.languageModel.availability
        color: root.languageModel.isAvailable ? "#63d17a" : Qt.rgba(1, 1, 1, 0.55)
    }
}
