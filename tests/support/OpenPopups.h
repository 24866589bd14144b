#pragma once

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QStringList>

class QObject;
class QQuickItem;
class QQuickWindow;

namespace testing_support {

// A popup (menu, submenu, picker, tooltip) open in a window's overlay: where it lies in the
// window, and the texts inside it that are cut short.
struct OpenPopup {
    QQuickItem* item = nullptr;
    QRectF frame;
    QStringList cutTexts;
};

// Every popup open in `window`, in the order the overlay stacks them.
QList<OpenPopup> openPopups(QQuickWindow& window);
// One line for each open popup of `window` that reaches past the window's edges (where the window
// would cut it) or cuts one of its texts; empty when every popup shows whole.
QStringList popupsThatDoNotFit(QQuickWindow& window);
// The tooltip under `root` (a PanelToolTip, which explains its parent item) that reads `text`;
// null when there is none.
QObject* panelToolTip(QObject* root, const QString& text);
// A PanelToolTip's popup, made the first time the tooltip is asked for; null before.
QObject* toolTipPopup(const QObject* tip);
// The texts shown under `root` that are elided or cut to fewer lines.
QStringList cutTexts(QQuickItem* root);

} // namespace testing_support
