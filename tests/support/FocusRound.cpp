/*
 * Walks a window's keyboard focus by sending key presses and reading the focused item after each,
 * naming every stop through its accessibility interface. Missing focus becomes an entry too, so a
 * test can compare whole lists.
 */
#include "FocusRound.h"

#include <QtGui/QAccessible>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

namespace testing_support {

QString accessibleName(QQuickItem* item)
{
    if (!item)
        return QStringLiteral("<nothing>");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
    if (!name.isEmpty())
        return name;
    // The role appears as its number, or -1 when the item has no accessibility interface.
    return QStringLiteral("<unnamed %1>").arg(accessible ? int(accessible->role()) : -1);
}

QStringList focusRound(QQuickWindow* window, bool forward, Qt::KeyboardModifiers modifiers, int limit)
{
    QStringList names;
    QQuickItem* start = window->activeFocusItem();
    if (!start)
        return {QStringLiteral("<nothing has the keyboard>")};
    const Qt::Key key = forward ? Qt::Key_Tab : Qt::Key_Backtab;
    // Qt delivers Shift+Tab as Key_Backtab with Shift held, so both are set.
    const Qt::KeyboardModifiers held = forward ? modifiers : modifiers | Qt::ShiftModifier;
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(window, key, held);
        QQuickItem* now = window->activeFocusItem();
        names.append(accessibleName(now));
        // Lost focus also ends the round, with "<nothing>" as the last entry.
        if (now == start || !now)
            return names;
    }
    names.append(QStringLiteral("<no way back>"));
    return names;
}

} // namespace testing_support
