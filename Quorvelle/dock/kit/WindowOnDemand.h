#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <optional>

class QQuickWindow;

namespace quorvelle {

// One of our ordinary windows (Disk Doctor, Screen Notes, Settings, Software Update), made when it
// opens and given back when it closes: a closed window holds no views, no scene graph and no image
// with the display server. The next one is made where the last one stood. A window a screen capture
// holds off the screen for a moment (WindowHold) is not closed. Main thread only.
class WindowOnDemand : public QObject {
    Q_OBJECT
public:
    // Makes the window with what it shows; null when it cannot be made (the maker says why).
    using Make = std::function<QQuickWindow*()>;

    explicit WindowOnDemand(Make make, QObject* parent = nullptr);
    ~WindowOnDemand() override;

    // The window while there is one: none before the first opening and none once it closed.
    [[nodiscard]] QQuickWindow* window() const { return m_window.get(); }
    // The window, made now where the last one stood when there is none; null when it cannot be made.
    QQuickWindow* make();
    // Closes the window its owner is done with, on the screen or held off it; nothing without one.
    void close();

signals:
    // The window was closed (or hidden by its owner). It is deleted right after, with everything
    // made inside it: what keeps a pointer into it lets go here.
    void closed(QQuickWindow& window);

private:
    void release();

    Make m_make;
    std::unique_ptr<QQuickWindow> m_window;
    // Closed windows waiting for the loop to delete them; deleted with this at the latest.
    QList<QPointer<QQuickWindow>> m_closed;
    // Where the last window stood when it closed.
    std::optional<QPoint> m_framePosition;
};

} // namespace quorvelle
