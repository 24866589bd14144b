#include "ScreenNotesWindow.h"

#include <QtCore/QEvent>

namespace quorvelle {

bool ScreenNotesWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Close) {
        // The controller closes it, once a review with notes may go.
        event->ignore();
        if (onCloseRequest)
            onCloseRequest();
        return true;
    }
    return QQuickWindow::event(event);
}

} // namespace quorvelle
