#include "QtScreenLayout.h"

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

} // namespace quorvelle
