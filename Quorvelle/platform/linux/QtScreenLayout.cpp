#include "QtScreenLayout.h"

#include <QtCore/QtGlobal>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

namespace quorvelle {

QList<pellandrine::ScreenArea> QtScreenLayout::screens() const
{
    QList<pellandrine::ScreenArea> areas;
    const QList<QScreen*> all = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append({ primary->geometry(), primary->availableGeometry() });
    for (QScreen* screen : all) {
        if (screen != primary)
            areas.append({ screen->geometry(), screen->availableGeometry() });
    }
    return areas;
}

QPointF QtScreenLayout::pointer() const
{
    return QCursor::pos();
}

bool QtScreenLayout::knowsPointerEverywhere() const
{
    // Under XWayland the X server sees the pointer only while it is over an X window.
    return !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        && qgetenv("XDG_SESSION_TYPE").compare("wayland", Qt::CaseInsensitive) != 0;
}

} // namespace quorvelle
