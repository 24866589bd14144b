#pragma once

#include "ServiceAddressSettings.h"

#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

class LanguageModel;
class UserDefaults;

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

    [[nodiscard]] QString model() const;
    Q_INVOKABLE void editModel(const QString& text);

signals:
    void modelChanged();
};

} // namespace quorvelle
