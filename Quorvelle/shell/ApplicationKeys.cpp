#include "ApplicationKeys.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>

namespace quorvelle {

namespace {

bool withControlAlone(const QKeyEvent& event, int key)
{
    return event.key() == key && (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

ApplicationKeys::ApplicationKeys(std::function<void()> openSettings, std::function<void()> quit)
    : m_openSettings(std::move(openSettings))
    , m_quit(std::move(quit))
{
    QCoreApplication::instance()->installEventFilter(this);
}

ApplicationKeys::~ApplicationKeys()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool ApplicationKeys::opensSettings(const QKeyEvent& event)
{
    return withControlAlone(event, Qt::Key_Comma);
}

bool ApplicationKeys::quits(const QKeyEvent& event)
{
    return withControlAlone(event, Qt::Key_Q);
}

bool ApplicationKeys::eventFilter(QObject* watched, QEvent* event)
{
    // A key press reaches the window first and then, as a new event, the item with the focus:
    // it is caught once, at the window.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const std::function<void()>* command
            = opensSettings(*key) ? &m_openSettings : quits(*key) ? &m_quit : nullptr;
        if (command) {
            if (!key->isAutoRepeat() && *command)
                (*command)();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorvelle
