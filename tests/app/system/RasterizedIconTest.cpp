#include "system/RasterizedIcon.h"

#include <QtGui/QColorSpace>

#include <gtest/gtest.h>

using namespace quorvelle;

namespace rasterized_icon_test {

TEST(RasterizedIcon, ADoubleDensitySrgbBitmapOfThePixelSize)
{
    QImage icon(128, 128, QImage::Format_ARGB32);
    icon.fill(QColor(255, 0, 0));
    for (const auto& [pixels, points] : {std::pair{32.0, 16.0}, std::pair{64.9, 32.0}}) {
        const QImage image = rasterizedIcon(icon, pixels);
        EXPECT_EQ(image.size(), QSize(int(pixels), int(pixels)));
        EXPECT_EQ(image.deviceIndependentSize(), QSizeF(points, points));
        EXPECT_EQ(image.colorSpace(), QColorSpace(QColorSpace::SRgb));
        // The icon fills the bitmap.
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(255, 0, 0));
    }
    // Nothing to draw, or no bitmap to draw into: the icon as it was.
    EXPECT_TRUE(rasterizedIcon(QImage(), 32).isNull());
    EXPECT_EQ(rasterizedIcon(icon, 0.5).size(), QSize(128, 128));
}

} // namespace rasterized_icon_test
