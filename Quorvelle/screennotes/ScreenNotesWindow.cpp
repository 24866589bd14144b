#include "ScreenNotesWindow.h"

#include <QtCore/QEvent>

namespace quorvelle {

bool ScreenNotesWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Close) {
        // Hidden, never destroyed: the window is made once and serves every later review.
        event->ignore();
        if (onCloseRequest)
            onCloseRequest();
        return true;
    }
    return QQuickWindow::event(event);
}

} // namespace quorvelle
