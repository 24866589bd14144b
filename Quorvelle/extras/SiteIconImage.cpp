/*
 * Draws one host's icon from a shared FaviconCache and keeps a copy of the image it last took. A
 * change of cache or host leads to requestAndTake(), which asks the cache to load and then takes
 * what it already holds. Later arrivals come through imagesChanged straight to take(), which
 * repaints when the image differs.
 */
#include "SiteIconImage.h"

#include <QtGui/QPainter>

namespace quorvelle {

SiteIconImage::SiteIconImage(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SiteIconImage::setIcons(FaviconCache* icons)
{
    if (m_icons == icons)
        return;
    // Without this, the previous cache would go on triggering take() after the switch.
    disconnect(m_imagesConnection);
    m_icons = icons;
    if (icons)
        m_imagesConnection = connect(icons, &FaviconCache::imagesChanged, this, &SiteIconImage::take);
    emit iconsChanged();
    requestAndTake();
}

void SiteIconImage::setHost(const QString& host)
{
    if (m_host == host)
        return;
    m_host = host;
    emit hostChanged();
    requestAndTake();
}

void SiteIconImage::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    requestAndTake();
}

void SiteIconImage::requestAndTake()
{
    // Asked once the item stands complete, so the host it was built with is the one loaded.
    if (!isComponentComplete())
        return;
    if (m_icons && !m_host.isEmpty())
        m_icons->load(m_host);
    take();
}

void SiteIconImage::take()
{
    const QImage image = m_icons && !m_host.isEmpty() ? m_icons->image(m_host) : QImage();
    // Compares the identity of the image data, not its pixels, so news about other hosts costs no
    // repaint.
    if (image.cacheKey() == m_image.cacheKey() && image.isNull() == m_image.isNull())
        return;
    m_image = image;
    emit imageChanged();
    update();
}

void SiteIconImage::paint(QPainter* painter)
{
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(QRectF(0, 0, width(), height()), m_image);
}

} // namespace quorvelle
