#pragma once

#include <QtGui/QIcon>
#include <QtGui/QRasterWindow>

#include <cstdint>
#include <functional>

namespace quorvelle {

// The item's window in a tray of the embedding kind (XEmbed): a small window that asks the tray
// owning the selection to dock it, draws the picture at whatever size the tray gives it, and
// passes on a click. Only the X server is talked to, never the tray's program, so nothing here
// waits on another process. Made for one tray: a tray that restarts gets a new window.
class X11TrayIconWindow : public QRasterWindow {
    Q_OBJECT
public:
    // `clicked` is called with where a click of either button was, in screen coordinates.
    explicit X11TrayIconWindow(std::function<void(QPoint)> clicked);

    void setIcon(const QIcon& icon);
    // Asks the tray whose selection window is `tray` to take this window in. False off X11.
    bool dockIn(std::uint32_t tray);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(QPoint)> m_clicked;
    QIcon m_icon;
    // The tray draws its items on a see-through visual: the window is too, else it fills its
    // background with the desktop's window colour.
    bool m_seeThrough = false;
};

} // namespace quorvelle
