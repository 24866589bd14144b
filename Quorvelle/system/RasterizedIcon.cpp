/*
 * Paints an icon, smoothly scaled, into a transparent square bitmap.
 */
#include "RasterizedIcon.h"

#include <QtGui/QColorSpace>
#include <QtGui/QPainter>

namespace quorvelle {

QImage rasterizedIcon(const QImage& image, double pixels)
{
    const int size = int(pixels);
    if (image.isNull() || size < 1)
        return image;
    QImage bitmap(size, size, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return image;
    bitmap.fill(Qt::transparent);
    bitmap.setColorSpace(QColorSpace::SRgb);
    {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, pixels, pixels), image);
    }
    // Set only after painting: at ratio 2 a painter measures in points, so a 32-wide target would
    // span 64 pixels.
    bitmap.setDevicePixelRatio(2);
    return bitmap;
}

} // namespace quorvelle
