#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

class LanguageModel;
class UserDefaults;

// The Buddy pane's language-model row, where Ask Buddy's "Open Settings…" leads: the chat
// server's address and model, and whether a model answers there now, in Ask Buddy's own words.
// An address is stored as it is typed, once it is one the model may use: http only on this
// machine, https anywhere; an empty field goes back to the default server.
class LanguageModelSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings window")
    // What the address field holds: the stored address, or the typing that could not be stored.
    Q_PROPERTY(QString endpoint READ endpoint NOTIFY endpointChanged)
    Q_PROPERTY(QString defaultEndpoint READ defaultEndpoint CONSTANT)
    Q_PROPERTY(QString model READ model NOTIFY modelChanged)
    // Why the address in the field is not used; empty when it is.
    Q_PROPERTY(QString endpointProblem READ endpointProblem NOTIFY endpointChanged)
    // Empty until the first answer.
    Q_PROPERTY(QString availability READ availability NOTIFY availabilityChanged)
    Q_PROPERTY(bool isAvailable READ isAvailable NOTIFY availabilityChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY isCheckingChanged)

public:
    struct Services {
        UserDefaults& defaults;
        LanguageModel& model;
    };

    explicit LanguageModelSettings(const Services& services, QObject* parent = nullptr);

    [[nodiscard]] QString endpoint() const { return m_endpoint; }
    [[nodiscard]] static QString defaultEndpoint();
    [[nodiscard]] QString model() const;
    [[nodiscard]] QString endpointProblem() const;
    [[nodiscard]] QString availability() const { return m_availability; }
    [[nodiscard]] bool isAvailable() const { return m_isAvailable; }
    [[nodiscard]] bool isChecking() const { return m_isChecking; }

    // Per keystroke: shown at once, stored when usable.
    Q_INVOKABLE void editEndpoint(const QString& text);
    Q_INVOKABLE void editModel(const QString& text);
    // When the pane shows and after an edit is done: the field shows what is stored again, and the
    // model is asked whether it can answer.
    Q_INVOKABLE void refresh();

    // Why `text` may not be used as the address; nothing when it may (empty included).
    [[nodiscard]] static QString problemWith(const QString& text);

signals:
    void endpointChanged();
    void modelChanged();
    void availabilityChanged();
    void isCheckingChanged();

private:
    [[nodiscard]] QString storedEndpoint() const;
    void setChecking(bool checking);

    UserDefaults& m_defaults;
    LanguageModel& m_model;
    QString m_endpoint;
    QString m_availability;
    bool m_isAvailable = false;
    bool m_isChecking = false;
    quint64 m_checkGeneration = 0;
};

} // namespace quorvelle
