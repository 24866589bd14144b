#include "QRCodeImage.h"

#include <PellandrineCore/utilities/SystemLibrary.h>

#include <QtCore/QByteArray>

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace quorvelle::QRCodeImage {

namespace {

#define QUORVELLE_QRENCODE_CALLS(call) call(QRcode_encodeData) call(QRcode_free)
PELLANDRINE_SYSTEM_LIBRARY(LibQrencode, QUORVELLE_LIBQRENCODE_SONAME, "QR codes", QUORVELLE_QRENCODE_CALLS)

} // namespace

std::optional<QImage> makeQRImage(const QString& text, int side)
{
    // Every UTF-16 unit is at least one byte: a clip of megabytes is turned down before any copy.
    if (text.isEmpty() || text.size() > kMaximumBytes)
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    const LibQrencode* qrencode = LibQrencode::get();
    if (bytes.size() > kMaximumBytes || qrencode == nullptr)
        return std::nullopt;
    // The bytes as they are (a NUL included), in the smallest version that holds them.
    const std::unique_ptr<QRcode, decltype(qrencode->QRcode_free)> code(
        qrencode->QRcode_encodeData(
            int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M),
        qrencode->QRcode_free);
    if (!code || code->width <= 0)
        return std::nullopt;
    const int modules = code->width;
    const int scale = std::max(2 * side / modules, 1);
    const int pixels = modules * scale;
    QImage image(pixels, pixels, QImage::Format_Grayscale8);
    if (image.isNull())
        return std::nullopt;
    image.fill(255);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // The lowest bit of each module's byte tells dark from light.
            if ((code->data[y * modules + x] & 1) == 0)
                continue;
            for (int row = y * scale; row < (y + 1) * scale; ++row)
                std::fill_n(image.scanLine(row) + x * scale, scale, uchar(0));
        }
    }
    image.setDevicePixelRatio(2);
    return image;
}

} // namespace quorvelle::QRCodeImage
