/*
 * Takes a picture of one screen after a short wait that lets hidden windows vanish from it.
 * capture() first makes sure the X server has handled earlier requests, then starts a timer, and
 * on its end either grabs the screen directly or asks the portal for the whole desktop and cuts
 * the screen out. Failures reach the caller as a null image with a text.
 */
#include "LinuxScreenCapture.h"

#include "PortalScreenTools.h"
#include "X11Display.h"
#include "XcbReply.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>

#include <xcb/xcb.h>


namespace quorvelle {

namespace {

// An exact match wins; failing that, the screen holding the frame's centre is taken, which still
// finds one whose size has changed a little. Null means that no screen is there any more.
QScreen* linuxScreenCaptureScreen(const QRectF& frame)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        if (QRectF(screen->geometry()) == frame)
            return screen;
    }
    for (QScreen* screen : screens) {
        if (QRectF(screen->geometry()).contains(frame.center()))
            return screen;
    }
    return nullptr;
}

QRectF linuxScreenCaptureDesktop()
{
    QRectF desktop;
    for (QScreen* screen : QGuiApplication::screens())
        desktop = desktop.united(QRectF(screen->geometry()));
    return desktop;
}

} // namespace

LinuxScreenCapture::LinuxScreenCapture(PortalScreenTools& portal, bool viaPortal)
    : m_portal(portal)
    , m_viaPortal(viaPortal)
{
}

void LinuxScreenCapture::capture(const QRectF& frame, QObject* context, std::function<void(Result)> done)
{
    // A round trip: the hidden windows' unmaps have reached the X server before the wait starts.
    if (xcb_connection_t* c = X11Display::connection())
        const XcbReply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // If context is destroyed during the wait, Qt drops the call and done never runs.
    QTimer::singleShot(settleTime, context, [this, frame, context, done = std::move(done)]() mutable {
        if (m_viaPortal) {
            const QRectF desktop = linuxScreenCaptureDesktop();
            m_portal.captureDesktop(
                [frame, desktop, context = QPointer<QObject>(context), done = std::move(done)](
                    const QImage& whole, const QString& error) {
                    // The portal's answer is not tied to context as the timer is, so its life is
                    // checked again here.
                    if (!context)
                        return;
                    if (whole.isNull()) {
                        done({ QImage(), error });
                        return;
                    }
                    const QImage screen = cropToScreen(whole, desktop, frame);
                    done({ screen, screen.isNull() ? QStringLiteral("the screenshot does not show the screen") : QString() });
                });
            return;
        }
        QScreen* screen = linuxScreenCaptureScreen(frame);
        if (!screen) {
            done({ QImage(), QStringLiteral("the screen is gone") });
            return;
        }
        // The root window's part under the screen, at the screen's pixel size.
        QImage image = screen->grabWindow(0).toImage();
        if (image.isNull()) {
            done({ QImage(), QStringLiteral("the display server gave no picture of the screen") });
            return;
        }
        // With a ratio of 1 the image's size is counted in plain pixels, as in cropToScreen().
        image.setDevicePixelRatio(1);
        done({ image, QString() });
    });
}

QImage LinuxScreenCapture::cropToScreen(const QImage& whole, const QRectF& desktop, const QRectF& frame)
{
    if (whole.isNull() || desktop.width() <= 0 || desktop.height() <= 0)
        return {};
    const double sx = whole.width() / desktop.width();
    const double sy = whole.height() / desktop.height();
    // The desktop's origin is subtracted because a screen may lie left of or above zero. For a
    // desktop from x = -1920, 3840 wide, in a picture 7680 wide, sx is 2, and a frame at 0, 1920
    // wide, starts at pixel 3840 and is 3840 wide. Rounding goes outwards, so the result is
    // clipped to the picture.
    const QRect area = QRectF((frame.x() - desktop.x()) * sx, (frame.y() - desktop.y()) * sy, frame.width() * sx,
                              frame.height() * sy)
                           .toAlignedRect()
                           .intersected(whole.rect());
    if (area.isEmpty())
        return {};
    QImage cropped = whole.copy(area);
    cropped.setDevicePixelRatio(1);
    return cropped;
}

} // namespace quorvelle
