/*
 * Answers image requests by decoding the id, taking the icon from the shared AppIcons cache and
 * rendering it at the wanted size. File-type icons take a separate path through the MIME database
 * and the icon theme, without that cache.
 */
#include "IconImageProvider.h"

#include "AppIcons.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtCore/QUrl>
#include <QtGui/QIcon>

namespace quorvelle {

IconImageProvider::IconImageProvider(AppIcons& icons)
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
    , m_icons(icons)
{
}

QPixmap IconImageProvider::requestPixmap(const QString& id, QSize* size, const QSize& requestedSize)
{
    // Both sides must be positive: a request of 32 by 0 gets 64 by 64.
    const QSize wanted = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(64, 64);
    // A copy of its own: the view's texture must not hang on to a pixmap the icon keeps cached.
    const QPixmap copy = QPixmap::fromImage(pixmap(QUrl::fromPercentEncoding(id.toUtf8()), wanted).toImage());
    // The size reported is that of the pixmap made, which can be smaller than the one wanted.
    if (size)
        *size = copy.size();
    return copy;
}

QPixmap IconImageProvider::pixmap(const QString& name, QSize size) const
{
    const QPixmap pixmap = m_icons.appIcon(name).pixmap(size);
    // An icon that is not null can still yield no pixmap, hence this second fallback.
    return pixmap.isNull() ? AppIcons::fallbackIcon().pixmap(size) : pixmap;
}

bool IconImageProvider::hasApplicationIcon(const QString& name) const
{
    return m_icons.hasAppIcon(name);
}

QIcon IconImageProvider::themeFileIcon(const QString& path)
{
    static const QMimeDatabase database;
    const QMimeType type = path.endsWith(QLatin1Char('/'))
        ? database.mimeTypeForName(QStringLiteral("inode/directory"))
        : database.mimeTypeForFile(path);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
    return icon;
}

} // namespace quorvelle
