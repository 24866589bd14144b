/*
 * Gathers what the guide shows: begin() clears the notice answer, reads the clipboard, the bar's
 * edge and the panel at once, then asks about notifications, whose answer comes through a
 * callback. Both begin() and end() raise m_showing, and a callback that holds an older number
 * changes nothing. The setters emit only when a value differs, so a repeated showing with the same
 * answers stirs few bindings.
 */
#include "WelcomeGuide.h"

#include "WelcomeLog.h"

#include "dock/DockPanelController.h"
#include "platform/ScreenLayout.h"
#include "platform/UserNotifications.h"

#include <QtCore/QPointer>
#include <QtCore/QThread>

#include <utility>

namespace quorvelle {

WelcomeGuide::WelcomeGuide(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_done(m_services.defaults, doneKey, false)
{
}

void WelcomeGuide::begin()
{
    Q_ASSERT(QThread::currentThread() == thread());
    ++m_showing;
    setNotificationsAllowed(false);
    setClipboardAllowed(m_services.clipboardAllowed ? m_services.clipboardAllowed() : false);
    // Read at each showing: the bar may have moved since the last.
    const pellandrine::DockEdge edge = m_services.barEdge ? m_services.barEdge() : pellandrine::DockEdge::bottom;
    if (edge != m_barEdge) {
        m_barEdge = edge;
        // barEdge has no signal of its own and shares this one, so a moved bar is announced even
        // when the panel's value stays the same.
        emit panelTakesSpaceChanged();
    }
    setPanelTakesSpace(edge == pellandrine::DockEdge::bottom && DockPanelController::systemDockTakesSpace(m_services.screens));
    checkNotifications();
}

void WelcomeGuide::checkNotifications()
{
    Q_ASSERT(QThread::currentThread() == thread());
    const int showing = m_showing;
    setNotificationsChecked(false);
    m_services.notifications.checkAuthorization([self = QPointer<WelcomeGuide>(this), showing](bool allowed) {
        // The QPointer is null once the guide is destroyed, so it is tested before m_showing is
        // read.
        if (!self || self->m_showing != showing)
            return;
        qCDebug(lcWelcome) << "welcome: notifications" << (allowed ? "allowed" : "not allowed") << ", clipboard"
                           << (self->m_clipboardAllowed ? "readable" : "not readable");
        // Set before the checked flag, so a view that reacts to the flag finds this answer and not
        // the last one.
        self->setNotificationsAllowed(allowed);
        self->setNotificationsChecked(true);
    });
}

void WelcomeGuide::end()
{
    ++m_showing;
}

void WelcomeGuide::getStarted()
{
    m_done.assign(true);
}

void WelcomeGuide::setClipboardAllowed(bool value)
{
    if (m_clipboardAllowed == value)
        return;
    m_clipboardAllowed = value;
    emit clipboardAllowedChanged();
}

void WelcomeGuide::setNotificationsAllowed(bool value)
{
    if (m_notificationsAllowed == value)
        return;
    m_notificationsAllowed = value;
    emit notificationsAllowedChanged();
}

void WelcomeGuide::setNotificationsChecked(bool value)
{
    if (m_notificationsChecked == value)
        return;
    m_notificationsChecked = value;
    emit notificationsCheckedChanged();
}

void WelcomeGuide::setPanelTakesSpace(bool value)
{
    if (m_panelTakesSpace == value)
        return;
    m_panelTakesSpace = value;
    emit panelTakesSpaceChanged();
}

} // namespace quorvelle
