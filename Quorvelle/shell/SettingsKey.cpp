#include "SettingsKey.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>

namespace quorvelle {

SettingsKey::SettingsKey(std::function<void()> openSettings)
    : m_openSettings(std::move(openSettings))
{
    QCoreApplication::instance()->installEventFilter(this);
}

SettingsKey::~SettingsKey()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool SettingsKey::opensSettings(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Comma && (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

bool SettingsKey::eventFilter(QObject* watched, QEvent* event)
{
    // A key press reaches the window first and then, as a new event, the item with the focus:
    // it is caught once, at the window.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (opensSettings(*key)) {
            if (!key->isAutoRepeat())
                m_openSettings();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorvelle
