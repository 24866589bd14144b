#include "CanberraSystemSound.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>

#include <canberra.h>

namespace quorvelle {

CanberraSystemSound::~CanberraSystemSound()
{
    if (m_context)
        ca_context_destroy(m_context);
}

void CanberraSystemSound::play(const QString& eventID)
{
    if (m_failed)
        return;
    if (!m_context) {
        if (ca_context_create(&m_context) != CA_SUCCESS) {
            // No backend at all: stays silent for the rest of the session.
            m_context = nullptr;
            m_failed = true;
            return;
        }
        const QByteArray name = QCoreApplication::applicationName().toUtf8();
        ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, name.constData(), nullptr);
    }
    const QByteArray event = eventID.toUtf8();
    // Asynchronous: returns once the sound is queued; a missing sound or server plays nothing.
    ca_context_play(m_context, 0, CA_PROP_EVENT_ID, event.constData(), nullptr);
}

} // namespace quorvelle
