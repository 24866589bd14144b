#pragma once

#include <QtQuick/QQuickWindow>

#include <functional>

namespace quorvelle {

// The Screen Notes window. A close request (the title bar's button, the window manager) does not
// close it by itself: it goes to `onCloseRequest`, which hides the window once the review may go.
class ScreenNotesWindow : public QQuickWindow {
    Q_OBJECT
public:
    using QQuickWindow::QQuickWindow;

    std::function<void()> onCloseRequest;

protected:
    bool event(QEvent* event) override;
};

} // namespace quorvelle
