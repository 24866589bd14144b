#pragma once

#include <QtGui/QPalette>
#include <QtCore/QString>

class QApplication;

namespace quorvelle {

// The look of the menus Qt draws for us: a tile's or the bar's context menu (Qt.labs.platform menus
// fall back to QMenu wherever the platform theme offers no menus of its own) and the tray's menu
// where no tray host draws it. With no desktop style or palette behind them they would come up in
// Qt's stock light look, a white box over our dark bar; there they take the panels' dark look. A
// desktop style (Breeze, Kvantum, ...) or a dark palette the desktop supplies is the user's choice
// and stays.
class NativeMenuLook {
public:
    // Whether menus drawn by the style named `styleName` in `palette` get our look: Qt's own
    // styles with a light palette, which is what a session with no desktop theme gives.
    [[nodiscard]] static bool needsOwnLook(const QString& styleName, const QPalette& palette);
    // The panels' menu colours as a widget palette.
    [[nodiscard]] static QPalette palette();
    // Gives every QMenu of `app`, those made later included, our look when needsOwnLook holds for
    // the application's style and palette. Returns whether it did.
    static bool apply(QApplication& app);
};

} // namespace quorvelle
