/*
 * Checks how cropToScreen cuts one screen out of a picture of the whole desktop. The frames are in
 * points and the picture is in pixels, and no scale is passed, so it has to follow from the two
 * sizes: 6720 pixels over 3360 points is 2. Each screen has its own colour, so a corner pixel
 * shows whether the cut is in the right place.
 */
#include "platform/linux/LinuxScreenCapture.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

using quorvelle::LinuxScreenCapture;

namespace {

// The portal's picture of a desktop of two screens side by side, at twice their size in points:
// the left screen red, the right one blue.
QImage linuxScreenCaptureDesktopPicture()
{
    // The left screen is only 900 points high, so a black strip of 2880 by 360 pixels remains
    // below it, belonging to no screen.
    QImage whole(QSize(2 * (1440 + 1920), 2 * 1080), QImage::Format_RGB32);
    whole.fill(Qt::black);
    QPainter painter(&whole);
    painter.fillRect(QRect(0, 0, 2 * 1440, 2 * 900), Qt::red);
    painter.fillRect(QRect(2 * 1440, 0, 2 * 1920, 2 * 1080), Qt::blue);
    painter.end();
    return whole;
}

TEST(LinuxScreenCaptureTest, CutsThePortalsPictureToTheScreenAtThePicturesScale)
{
    const QImage whole = linuxScreenCaptureDesktopPicture();
    const QRectF desktop(0, 0, 1440 + 1920, 1080);
    struct Case {
        QRectF frame;
        QSize size;
        QColor colour;
    };
    const Case cases[] = {
        {QRectF(0, 0, 1440, 900), QSize(2880, 1800), Qt::red},
        {QRectF(1440, 0, 1920, 1080), QSize(3840, 2160), Qt::blue},
    };
    for (const Case& c : cases) {
        const QImage screen = LinuxScreenCapture::cropToScreen(whole, desktop, c.frame);
        EXPECT_EQ(screen.size(), c.size);
        EXPECT_EQ(screen.pixelColor(0, 0), c.colour);
        // The last pixel catches a cut that is too far right or too low: beside (2879, 1799) of
        // the left screen lies blue, and below it black.
        EXPECT_EQ(screen.pixelColor(c.size.width() - 1, c.size.height() - 1), c.colour);
    }
    // A desktop whose origin is not (0, 0).
    const QImage shifted
        = LinuxScreenCapture::cropToScreen(whole, desktop.translated(-1440, 0), QRectF(0, 0, 1920, 1080));
    // The desktop now begins at -1440, so the screen at 0 lies 1440 points into it, which is pixel
    // 2880, where blue begins.
    EXPECT_EQ(shifted.pixelColor(0, 0), QColor(Qt::blue));
}

TEST(LinuxScreenCaptureTest, NothingWhereThePictureAndTheScreenDoNotMeet)
{
    const QImage whole = linuxScreenCaptureDesktopPicture();
    const QRectF desktop(0, 0, 1440 + 1920, 1080);
    // The frame begins at 5000, beyond the desktop's right edge at 3360, so nothing overlaps.
    EXPECT_TRUE(LinuxScreenCapture::cropToScreen(whole, desktop, QRectF(5000, 0, 1920, 1080)).isNull());
    EXPECT_TRUE(LinuxScreenCapture::cropToScreen(QImage(), desktop, QRectF(0, 0, 1440, 900)).isNull());
    // A desktop without a size gives no scale to work with, so the answer is a null image here
    // too.
    EXPECT_TRUE(LinuxScreenCapture::cropToScreen(whole, QRectF(), QRectF(0, 0, 1440, 900)).isNull());
}

} // namespace
