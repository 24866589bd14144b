import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Settings

// The language model Ask Buddy talks to: an OpenAI-compatible chat server on this machine (a
// llama.cpp server, Ollama) or one reached over https, and the model it should use.
SettingsSection {
    id: root

    required property LanguageModelSettings languageModel

    header: "Ask Buddy"

    ServiceAddressField {
        service: root.languageModel
        fieldName: "Language model server"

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
    }
}
