#pragma once

#include <QtCore/QObject>

class QKeyEvent;
class QQuickWindow;

namespace quorvelle {

// Closes one of our ordinary windows (settings, Disk Doctor, Screen Notes) from the keyboard:
// Escape, or the desktop's Close keys (Ctrl+W). Without a window manager, or under a tiling one that
// draws no close button, these keys are the only way to close such a window. A key reaches the
// window only when nothing inside used it first: a sheet, a menu, a question or an edit in progress
// that gives Escape a meaning of its own keeps it. Closing goes through the window's ordinary close,
// so a window that asks before it closes still asks.
class WindowCloseKeys : public QObject {
    Q_OBJECT
public:
    // Watches `window` for as long as it lives.
    static void install(QQuickWindow& window);
    // Whether the key press is one that closes a window.
    [[nodiscard]] static bool closes(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowCloseKeys(QQuickWindow& window);

    QQuickWindow& m_window;
};

} // namespace quorvelle
