/*
 * Looks the icon up once, when the address is set, so that painting only scales what is already
 * held.
 */
#include "FileIcon.h"

#include <QtCore/QMimeDatabase>
#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>

namespace quorvelle {

FileIcon::FileIcon(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void FileIcon::setFile(const QUrl& file)
{
    if (m_file == file)
        return;
    m_file = file;
    // Cleared first, so an address that is not a local file ends with no icon instead of the
    // previous file's.
    m_icon = QIcon();
    if (file.isLocalFile()) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(file.toLocalFile());
        m_icon = QIcon::fromTheme(type.iconName());
        if (m_icon.isNull())
            m_icon = QIcon::fromTheme(type.genericIconName());
    }
    emit fileChanged();
    update();
}

void FileIcon::paint(QPainter* painter)
{
    if (m_icon.isNull())
        return;
    // The pixmap is asked for at the screen's density: an item 32 wide at ratio 1.5 asks for 48,
    // then draws it into 32.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    const QSize size(qRound(width() * ratio), qRound(height() * ratio));
    const QPixmap pixmap = m_icon.pixmap(size);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(QRectF(0, 0, width(), height()), pixmap, QRectF(pixmap.rect()));
}

} // namespace quorvelle
