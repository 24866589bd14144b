/*
 * Shows one icon in a small frameless window and asks a system tray to take that window in. dockIn
 * first learns whether the tray's visual has alpha, because the surface format has to be settled
 * before the native window exists; paintEvent later clears its background according to the same
 * m_seeThrough. setIcon only stores the picture and schedules a repaint, and a released mouse
 * button goes to the callback given at construction.
 */
#include "X11TrayIconWindow.h"

#include "X11Display.h"
#include "XcbReply.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPalette>

#include <xcb/xcb.h>

#include <algorithm>

namespace quorvelle {

namespace {

// The tray's request to dock, and the flag of an item that wants to be shown once docked.
constexpr std::uint32_t kTrayRequestDock = 0;
constexpr std::uint32_t kTrayXEmbedVersion = 0;
constexpr std::uint32_t kTrayXEmbedMapped = 1;
// The size trays of this kind start their items at.
constexpr int kTrayStartSize = 22;

// Whether the visual the tray asks its items to use has an alpha channel.
bool trayVisualSeesThrough(xcb_connection_t* c, std::uint32_t tray)
{
    const std::uint32_t property = X11Display::atom(QByteArrayLiteral("_NET_SYSTEM_TRAY_VISUAL"));
    if (!property)
        return false;
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, tray, property, XCB_ATOM_VISUALID, 0, 1), nullptr));
    // A tray without this property still yields a reply, with format 0 and no value, so both are
    // checked before the value is read.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return false;
    const xcb_visualid_t visual = *static_cast<const xcb_visualid_t*>(xcb_get_property_value(reply.get()));
    // A visual does not carry its own depth; that is known only from the depth list it stands in,
    // so the search goes through screens, depths and visuals. Depth 32 leaves 8 bits for alpha
    // beside 24 of colour.
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(c)); screen.rem; xcb_screen_next(&screen))
        for (xcb_depth_iterator_t depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem;
             xcb_depth_next(&depth))
            for (xcb_visualtype_iterator_t type = xcb_depth_visuals_iterator(depth.data); type.rem;
                 xcb_visualtype_next(&type))
                if (type.data->visual_id == visual)
                    return depth.data->depth == 32;
    return false;
}

} // namespace

X11TrayIconWindow::X11TrayIconWindow(std::function<void(QPoint)> clicked)
    : m_clicked(std::move(clicked))
{
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    resize(kTrayStartSize, kTrayStartSize);
}

void X11TrayIconWindow::setIcon(const QIcon& icon)
{
    m_icon = icon;
    update();
}

bool X11TrayIconWindow::dockIn(std::uint32_t tray)
{
    xcb_connection_t* c = X11Display::connection();
    if (!c || !tray)
        return false;
    m_seeThrough = trayVisualSeesThrough(c, tray);
    if (m_seeThrough) {
        QSurfaceFormat format = requestedFormat();
        format.setAlphaBufferSize(8);
        setFormat(format);
    }
    // winId creates the native window if there is none yet, so the format has to be set above this
    // line to have effect.
    const auto window = xcb_window_t(winId());
    // How the window is to be embedded: mapped once it is taken in.
    const std::uint32_t info[] = {kTrayXEmbedVersion, kTrayXEmbedMapped};
    const std::uint32_t infoAtom = X11Display::atom(QByteArrayLiteral("_XEMBED_INFO"));
    if (infoAtom)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, infoAtom, infoAtom, 32, 2, info);
    xcb_client_message_event_t request = {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = tray;
    request.type = X11Display::atom(QByteArrayLiteral("_NET_SYSTEM_TRAY_OPCODE"));
    // The tray reads these by position: time, opcode, then the window to dock.
    request.data.data32[0] = XCB_CURRENT_TIME;
    request.data.data32[1] = kTrayRequestDock;
    request.data.data32[2] = window;
    xcb_send_event(c, 0, tray, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&request));
    xcb_flush(c);
    // True means the request was sent, not that the tray has docked the window.
    return true;
}

void X11TrayIconWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area(QPoint(0, 0), size());
    if (m_seeThrough) {
        // Source mode overwrites the old pixels with transparent ones; blending transparent over
        // them would leave the previous picture showing. The mode is then put back so the icon's
        // soft edges blend.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(area, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        painter.fillRect(area, QGuiApplication::palette().color(QPalette::Window));
    }
    // The shorter side sets the square: a 30 by 22 window draws the icon at 22.
    const int side = std::min(area.width(), area.height());
    m_icon.paint(&painter, QRect(area.center() - QPoint(side / 2, side / 2), QSize(side, side)));
}

void X11TrayIconWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // The callback is not told which button it was, and it is called unchecked, so it must not be
    // empty.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        m_clicked(event->globalPosition().toPoint());
}

} // namespace quorvelle
