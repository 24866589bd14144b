#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace quorvelle {

class IdleInhibitor;

// Keeps the computer and its display awake while it is on. Off at every launch; on only once the
// desktop granted it. The desktop answers later: a click while it is being asked is not taken. A
// refusal is told with a toast saying what the desktop lacks and what the user can do instead.
class KeepAwake : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool isOn READ isOn NOTIFY isOnChanged)
public:
    using ShowToast = std::function<void(const QString& title, const QString& detail, const QString& symbol)>;

    // `inhibitor` must outlive the model.
    explicit KeepAwake(IdleInhibitor& inhibitor, ShowToast showToast = {}, QObject* parent = nullptr);

    [[nodiscard]] bool isOn() const { return m_isOn; }

    // Off: asks for the inhibit, on once granted (refused or unanswered, it stays off and the next
    // call asks again). On: lets go at once and is off.
    Q_INVOKABLE void toggle();

signals:
    void isOnChanged();

private:
    void setOn(bool on);

    IdleInhibitor& m_inhibitor;
    ShowToast m_showToast;
    bool m_isOn = false;
    bool m_asking = false;
};

} // namespace quorvelle
