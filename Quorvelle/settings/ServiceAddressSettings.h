#pragma once

#include "storage/StoredSetting.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace quorvelle {

// A settings row for the address of a service the user runs for us (the chat server, the
// translation service), and whether it answers there now. An address is stored as it is typed,
// once it is one text may be sent to: http only on this machine, https anywhere; an empty field
// goes back to the default address.
class ServiceAddressSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings window")
    // What the address field holds: the stored address, or the typing that could not be stored.
    Q_PROPERTY(QString endpoint READ endpoint NOTIFY endpointChanged)
    Q_PROPERTY(QString defaultEndpoint READ defaultEndpoint CONSTANT)
    // Why the address in the field is not used; empty when it is.
    Q_PROPERTY(QString endpointProblem READ endpointProblem NOTIFY endpointChanged)
    // Empty until the first answer.
    Q_PROPERTY(QString availability READ availability NOTIFY availabilityChanged)
    Q_PROPERTY(bool isAvailable READ isAvailable NOTIFY availabilityChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY isCheckingChanged)

public:
    // What a check found: the row's text, and whether the service can be used.
    struct Answer {
        QString text;
        bool available = false;
    };
    // Asks the service whether it answers; calls back later, and only while `context` lives.
    using Check = std::function<void(QObject* context, std::function<void(Answer)> answer)>;

    struct Services {
        UserDefaults& defaults;
        // The setting that holds the address.
        QString key;
        QString defaultEndpoint;
        Check check;
    };

    explicit ServiceAddressSettings(Services services, QObject* parent = nullptr);

    [[nodiscard]] QString endpoint() const { return m_endpoint; }
    [[nodiscard]] QString defaultEndpoint() const { return m_services.defaultEndpoint; }
    [[nodiscard]] QString endpointProblem() const;
    [[nodiscard]] QString availability() const { return m_availability; }
    [[nodiscard]] bool isAvailable() const { return m_isAvailable; }
    [[nodiscard]] bool isChecking() const { return m_isChecking; }

    // Per keystroke: shown at once, stored when usable.
    Q_INVOKABLE void editEndpoint(const QString& text);
    // When the pane shows and after an edit is done: the field shows what is stored again, and the
    // service is asked whether it answers.
    Q_INVOKABLE void refresh();

    // Why `text` may not be used as an address; nothing when it may (empty included). `example` is
    // the address the message offers instead.
    [[nodiscard]] static QString problemWith(const QString& text, const QString& example);

signals:
    void endpointChanged();
    void availabilityChanged();
    void isCheckingChanged();

private:
    void setChecking(bool checking);

    Services m_services;
    // The field takes it up when made and on refresh only, so what another writer stores shows the
    // next time the pane shows, never under the user's typing.
    StoredSetting<QString> m_stored;
    QString m_endpoint;
    QString m_availability;
    bool m_isAvailable = false;
    bool m_isChecking = false;
    quint64 m_checkGeneration = 0;
};

} // namespace quorvelle
