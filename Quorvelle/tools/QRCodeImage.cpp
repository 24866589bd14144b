#include "QRCodeImage.h"

#include <QtGui/QColor>

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace quorvelle {

std::optional<QImage> QRCodeImage::make(const QString& text, int points)
{
    if (text.isEmpty() || points <= 0)
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    // Version 0: the smallest symbol that holds the bytes; none when even the largest cannot.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || code->width <= 0)
        return std::nullopt;
    const int modules = code->width;
    const int scale = std::max(1, 2 * points / modules);
    const int side = modules * scale;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            if ((code->data[y * modules + x] & 1) == 0)
                continue;
            for (int row = y * scale; row < (y + 1) * scale; ++row)
                std::fill_n(image.scanLine(row) + x * scale, scale, uchar(0));
        }
    }
    image.setDevicePixelRatio(2);
    return image;
}

} // namespace quorvelle
