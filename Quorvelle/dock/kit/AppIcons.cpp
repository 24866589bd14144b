/*
 * Looks an application's icon up in the hash first, asks the platform source on a miss, and stores
 * what comes out, with the shared fallback standing in for a null icon.
 */
#include "AppIcons.h"

#include "SymbolTable.h"
#include "platform/AppIconSource.h"

#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace quorvelle {

AppIcons::AppIcons(const AppIconSource& source)
    : m_source(source)
{
}

QIcon AppIcons::appIcon(const QString& desktopID)
{
    const auto it = m_cache.constFind(desktopID);
    if (it != m_cache.constEnd())
        return *it;
    QIcon icon = m_source.iconForApplication(desktopID);
    if (icon.isNull())
        icon = fallbackIcon();
    m_cache.insert(desktopID, icon);
    return icon;
}

bool AppIcons::hasAppIcon(const QString& desktopID)
{
    // Copies of a QIcon share its cache key, and fallbackIcon() hands out copies of one static
    // icon, so equal keys mean the lookup fell back.
    return appIcon(desktopID).cacheKey() != fallbackIcon().cacheKey();
}

QIcon AppIcons::fallbackIcon()
{
    static const QIcon icon = [] {
        // Drawn large once; QIcon scales it down to whatever size a view asks for.
        constexpr int kSide = 256;
        QPixmap pixmap(kSide, kSide);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        QFont font(SymbolTable::fontFamily());
        font.setPixelSize(kSide);
        painter.setFont(font);
        painter.setPen(QColor(0x8e, 0x8e, 0x93));
        painter.drawText(pixmap.rect(), Qt::AlignCenter, SymbolTable().glyph(QStringLiteral("app.dashed")));
        // Painting has to end before the pixmap is copied into the icon.
        painter.end();
        return QIcon(pixmap);
    }();
    return icon;
}

} // namespace quorvelle
