#include "QtScreenLayout.h"

#include <PellandrineCore/dock/ScreenGeometry.h>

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
    // As far as the screen's pixels reach: at a fractional scale Qt rounds the units up.
    const auto area = [](const QScreen& screen) {
        const qreal ratio = screen.devicePixelRatio();
        return pellandrine::ScreenArea { pellandrine::ScreenGeometry::inWholePixels(QRectF(screen.geometry()), ratio),
            pellandrine::ScreenGeometry::inWholePixels(QRectF(screen.availableGeometry()), ratio) };
    };
    if (primary)
        areas.append(area(*primary));
    for (QScreen* screen : all) {
        if (screen != primary)
            areas.append(area(*screen));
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
