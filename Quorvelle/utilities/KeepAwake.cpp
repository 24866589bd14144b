/*
 * Switches an inhibitor on and off for one button and tells its listeners when the state really
 * changes. Switching on is a question whose answer arrives in a callback, and m_asking covers the
 * time between; switching off takes effect at once. Both ways end in setOn(), the single place
 * that writes m_isOn.
 */
#include "KeepAwake.h"

#include "UtilitiesLog.h"

#include "platform/IdleInhibitor.h"

#include <QtCore/QPointer>

namespace quorvelle {

KeepAwake::KeepAwake(IdleInhibitor& inhibitor, ShowToast showToast, QObject* parent)
    : QObject(parent)
    , m_inhibitor(inhibitor)
    , m_showToast(std::move(showToast))
{
}

void KeepAwake::toggle()
{
    if (m_asking)
        return;
    if (m_isOn) {
        m_inhibitor.release();
        setOn(false);
        return;
    }
    // Set before the call: if the callback ran straight away, setting it afterwards would leave it
    // true and toggle() would ignore later clicks.
    m_asking = true;
    m_inhibitor.inhibit(QStringLiteral("Quorvelle"), QStringLiteral("Quorvelle Keep Awake"),
                        [self = QPointer(this)](bool granted) {
                            // The answer may come after this object is gone; the QPointer is null
                            // then.
                            if (!self)
                                return;
                            self->m_asking = false;
                            qCDebug(lcUtilities) << "keep awake:" << (granted ? "granted" : "refused by the session");
                            self->setOn(granted);
                            // A refusal changes no state, so the toast is its one visible sign.
                            // The toast function may be empty, and calling an empty std::function
                            // throws.
                            if (!granted && self->m_showToast)
                                self->m_showToast(QStringLiteral("Cannot keep the screen awake"),
                                    QStringLiteral("No screen saver service (org.freedesktop.ScreenSaver) answered. "
                                                   "Turn off screen blanking in your desktop's power settings instead."),
                                    QStringLiteral("exclamationmark.triangle.fill"));
                        });
}

void KeepAwake::setOn(bool on)
{
    if (m_isOn == on)
        return;
    // Stored before the signal, so a binding that reads isOn again gets the new state.
    m_isOn = on;
    emit isOnChanged();
}

} // namespace quorvelle
