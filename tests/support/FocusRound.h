#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/Qt>

class QQuickItem;
class QQuickWindow;

namespace testing_support {

// What a screen reader calls the item: its accessible name, or "<unnamed role>" when it has none.
QString accessibleName(QQuickItem* item);

// The keyboard's round of a window: presses Tab (or, not `forward`, Shift+Tab) with `modifiers`
// until the keyboard is back on the item it started from, and lists the accessible name of each
// item it came to on the way (the start last). A round that does not come back within `limit`
// presses ends there, with "<no way back>" as its last entry, so a comparison shows where it
// went instead.
QStringList focusRound(QQuickWindow* window, bool forward = true, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                       int limit = 60);

} // namespace testing_support
