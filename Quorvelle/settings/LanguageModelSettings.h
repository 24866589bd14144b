#pragma once

#include "ServiceAddressSettings.h"
#include "storage/StoredSetting.h"

#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

class LanguageModel;

// The Buddy pane's language-model row, where Ask Buddy's "Open Settings…" leads: the chat
// server's address and model, and whether a model answers there now, in Ask Buddy's own words.
class LanguageModelSettings : public ServiceAddressSettings {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings window")
    Q_PROPERTY(QString model READ model NOTIFY modelChanged)

public:
    struct Services {
        UserDefaults& defaults;
        LanguageModel& model;
    };

    explicit LanguageModelSettings(const Services& services, QObject* parent = nullptr);

    // Empty while none is chosen.
    [[nodiscard]] QString model() const { return m_model.value(); }
    // Stored trimmed; an empty text chooses none.
    Q_INVOKABLE void editModel(const QString& text) { m_model.assign(text.trimmed()); }

signals:
    void modelChanged();

private:
    StoredSetting<QString> m_model;
};

} // namespace quorvelle
