#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

class QQuickItem;

namespace testing_support {

// Searches of a view as it is drawn: through the item tree rather than the object tree, because a
// repeater's or a list's delegates have no object parent. Depth first, parents before children.
QList<QQuickItem*> itemsWhere(QQuickItem* root, const std::function<bool(QQuickItem*)>& test);
QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& objectName);
// The first item with the name, or null.
QQuickItem* itemNamed(QQuickItem* root, const QString& objectName);
// Items whose `text` property is exactly `text`.
QList<QQuickItem*> itemsWithText(QQuickItem* root, const QString& text);
// The first such item, or null.
QQuickItem* itemWithText(QQuickItem* root, const QString& text);
// The `text` of the descendant object named `objectName`, or "<missing name>" when there is none.
QString textOfChild(QQuickItem* root, const char* objectName);

} // namespace testing_support
