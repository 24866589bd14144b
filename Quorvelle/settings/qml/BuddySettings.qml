pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Time
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Settings

// The Buddy pane: how much Buddy speaks and about what, its quiet hours, the Claude limit with the
// status line or a token budget, the language model Ask Buddy talks to and the translation service
// of Quick Translate. Every control writes at once. Controls that only matter while another
// setting allows them are dimmed, their values kept; the budget alone is hidden, while the status
// line gives Claude's own figures.
SettingsForm {
    id: root

    required property QtObject preferences
    required property BuddySettingsState buddyState
    required property ClaudeStatusLineRow claudeRow
    required property LanguageModelSettings languageModel
    required property ServiceAddressSettings translationService

    Component.onCompleted: {
        root.buddyState.refresh();
        root.claudeRow.reset();
        root.languageModel.refresh();
        root.translationService.refresh();
    }

    SettingsSection {
        width: parent.width

        SettingsValueRow {
            label: "Buddy speaks up"

            SegmentedPicker {
                objectName: "level"
                segments: root.buddyState.levelTitles
                currentIndex: root.buddyState.levelIndex
                onActivated: index => root.buddyState.levelIndex = index
            }
        }
        SettingsCaption {
            text: "Buddy shows a short note above its tile, and keeps the recent ones: click Buddy to see them. Important only skips water, focus breaks, the CPU and the day summary."
        }
    }

    SettingsSection {
        objectName: "agentsSection"
        width: parent.width
        header: "Agents"
        enabled: !root.buddyState.isOff
        opacity: enabled ? 1 : 0.45

        SettingsToggleRow {
            objectName: "onlyUnfocused"
            text: "Only tell me about agents I'm not looking at"
            checked: root.preferences.buddyOnlyUnfocusedAgents
            onToggled: checked => root.preferences.buddyOnlyUnfocusedAgents = checked
        }
        SettingsCaption {
            text: "An agent is in view while its app is in front, and for 20 seconds after. When you come back to an agent after 2 minutes, Buddy's notes list what the others did meanwhile. Wayland does not tell which app is in front, so there this changes nothing."
        }
    }

    SettingsSection {
        objectName: "categoriesSection"
        width: parent.width
        header: "Tell me about"
        enabled: !root.buddyState.isOff
        opacity: enabled ? 1 : 0.45

        Repeater {
            model: root.buddyState.categories

            delegate: Item {
                id: category

                required property var modelData
                readonly property bool chosen: root.buddyState.chosenCategories.indexOf(modelData.id) >= 0

                width: parent.width
                height: labels.implicitHeight + 14

                Column {
                    id: labels

                    anchors.left: parent.left
                    anchors.right: toggle.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1

                    Text {
                        width: parent.width
                        text: category.modelData.title
                        textFormat: Text.PlainText
                        font.pixelSize: PanelStyle.fontSize
                        color: PanelStyle.text
                    }
                    Text {
                        width: parent.width
                        text: category.modelData.caption
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 11
                        color: Qt.rgba(1, 1, 1, 0.55)
                    }
                }
                PanelSwitch {
                    id: toggle

                    objectName: "category-" + category.modelData.id + "Switch"
                    // The title beside it is a text of its own; the switch carries it for a screen reader.
                    Accessible.name: category.modelData.title
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    checked: category.chosen
                    onToggled: {
                        root.buddyState.setCategory(category.modelData.id, checked);
                        checked = Qt.binding(() => category.chosen);
                    }
                }
            }
        }
    }

    SettingsSection {
        width: parent.width
        header: "Quiet hours"

        SettingsToggleRow {
            objectName: "quietHours"
            text: "Only urgent notes at night"
            checked: root.preferences.quietHoursOn
            onToggled: checked => root.preferences.quietHoursOn = checked
        }
        Item {
            objectName: "quietHoursRow"
            width: parent.width
            height: 36
            enabled: root.preferences.quietHoursOn
            opacity: enabled ? 1 : 0.45

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "From"
                    font.pixelSize: PanelStyle.fontSize
                    color: PanelStyle.text
                }
                PanelComboBox {
                    objectName: "quietFrom"
                    accessibleName: "Quiet hours start"
                    width: 110
                    model: root.buddyState.hourLabels
                    currentIndex: root.buddyState.quietStartIndex
                    placeholderText: root.buddyState.quietStartText
                    onActivated: index => root.buddyState.chooseQuietStart(index)
                }
                Item { width: 12; height: 1 }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "To"
                    font.pixelSize: PanelStyle.fontSize
                    color: PanelStyle.text
                }
                PanelComboBox {
                    objectName: "quietTo"
                    accessibleName: "Quiet hours end"
                    width: 110
                    model: root.buddyState.hourLabels
                    currentIndex: root.buddyState.quietEndIndex
                    placeholderText: root.buddyState.quietEndText
                    onActivated: index => root.buddyState.chooseQuietEnd(index)
                }
            }
        }
        SettingsCaption {
            text: "During a focus session, notes that can wait come at the break. Buddy sleeps when nothing happens."
        }
    }

    SettingsSection {
        width: parent.width
        header: "Claude limit"

        ClaudeLimitRow {
            row: root.claudeRow
        }
        SettingsValueRow {
            objectName: "budgetRow"
            visible: !root.claudeRow.isConnected
            label: "Tokens per 5-hour window"

            PanelTextField {
                objectName: "budget"
                width: 140
                horizontalAlignment: TextInput.AlignRight
                text: root.buddyState.budgetText
                onTextEdited: {
                    // What is typed stays as typed (a stored value in the locale's form would
                    // move the cursor mid-number); the locale's form comes back once it is done.
                    text = text;
                    root.buddyState.editBudget(text);
                }
                onEditingFinished: text = Qt.binding(() => root.buddyState.budgetText)
            }
        }
        SettingsCaption {
            visible: !root.claudeRow.isConnected
            text: "Without the status line, Buddy can only estimate. Set your usual budget to get a note at " + UserLocale.percent(80) + ". 0 turns it off."
        }
    }

    LanguageModelRow {
        width: parent.width
        languageModel: root.languageModel
    }

    // A LibreTranslate-compatible service, on this machine or reached over https.
    SettingsSection {
        width: parent.width
        header: "Quick Translate"

        ServiceAddressField {
            service: root.translationService
            fieldName: "Translation service address"
            objectNamePrefix: "translation"
        }
    }
}
