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
// The `text` of the descendant object named `objectName`, or "<missing name>" when there is none
// (or no root).
QString textOfChild(QQuickItem* root, const char* objectName);

// Fails the current test at `file`:`line`, naming the look-up that found nothing, and throws, so
// that GoogleTest ends that test alone: a null item read further would end the whole shard.
[[noreturn]] void lookUpFailed(const char* lookUp, const char* file, int line);

template <typename T> T* required(T* found, const char* lookUp, const char* file, int line)
{
    if (!found)
        lookUpFailed(lookUp, file, line);
    return found;
}

} // namespace testing_support

// The item, child or view a look-up found, which the test goes on to read: never null. Where the
// look-up found nothing, the test fails there, naming it, and ends; the other tests run on.
//     REQUIRED(itemNamed(view, "title"))->property("text")
#define REQUIRED(lookUp) ::testing_support::required((lookUp), #lookUp, __FILE__, __LINE__)
