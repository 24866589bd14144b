#include "AppIconItem.h"

#include "IconImageProvider.h"

#include <QtGui/QPainter>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

namespace quorvelle {

AppIconItem::AppIconItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AppIconItem::setDesktopID(const QString& desktopID)
{
    if (desktopID == m_desktopID)
        return;
    m_desktopID = desktopID;
    emit desktopIDChanged();
    update();
}

void AppIconItem::paint(QPainter* painter)
{
    QQmlEngine* engine = qmlEngine(this);
    auto* provider
        = engine ? dynamic_cast<IconImageProvider*>(engine->imageProvider(IconImageProvider::appProviderId)) : nullptr;
    if (!provider)
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (size() * ratio).toSize();
    if (pixels.isEmpty())
        return;
    const QPixmap pixmap = provider->pixmap(m_desktopID, pixels);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(QRectF(QPointF(0, 0), size()), pixmap, QRectF(pixmap.rect()));
}

} // namespace quorvelle
