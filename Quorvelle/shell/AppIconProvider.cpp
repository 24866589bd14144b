#include "AppIconProvider.h"

#include "AppIcons.h"

namespace quorvelle {

AppIconProvider::AppIconProvider(AppIcons& icons)
    // Pixmaps are asked for on the main thread only, where the icon cache lives.
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
    , m_icons(icons)
{
}

QPixmap AppIconProvider::requestPixmap(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QSize wanted = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(64, 64);
    const QPixmap pixmap = m_icons.appIcon(id).pixmap(wanted);
    if (size)
        *size = pixmap.size();
    return pixmap;
}

} // namespace quorvelle
