/*
 * Finds items by running one recursive walk with different tests; the single-item look-ups take
 * the first match of the full list. A null root gives an empty list, and so a null item.
 */
#include "ItemTree.h"

#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace testing_support {

namespace {

void collect(QQuickItem* item, const std::function<bool(QQuickItem*)>& test, QList<QQuickItem*>& found)
{
    if (test(item))
        found.append(item);
    for (QQuickItem* child : item->childItems())
        collect(child, test, found);
}

} // namespace

QList<QQuickItem*> itemsWhere(QQuickItem* root, const std::function<bool(QQuickItem*)>& test)
{
    QList<QQuickItem*> found;
    if (root)
        collect(root, test, found);
    return found;
}

QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& objectName)
{
    return itemsWhere(root, [&objectName](QQuickItem* item) { return item->objectName() == objectName; });
}

QQuickItem* itemNamed(QQuickItem* root, const QString& objectName)
{
    // On an empty list value(0) gives a null pointer, where at(0) would assert.
    return itemsNamed(root, objectName).value(0);
}

QList<QQuickItem*> itemsWithText(QQuickItem* root, const QString& text)
{
    return itemsWhere(root, [&text](QQuickItem* item) { return item->property("text").toString() == text; });
}

QQuickItem* itemWithText(QQuickItem* root, const QString& text)
{
    return itemsWithText(root, text).value(0);
}

QString textOfChild(QQuickItem* root, const char* objectName)
{
    // Unlike the searches above, findChild() follows object parents: it misses delegates without
    // one and never matches the root itself.
    const QQuickItem* item = root ? root->findChild<QQuickItem*>(QString::fromLatin1(objectName)) : nullptr;
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(objectName));
}

void lookUpFailed(const char* lookUp, const char* file, int line)
{
    // Recorded before the throw, so the report points at the caller's line as well as showing the
    // exception.
    ADD_FAILURE_AT(file, line) << lookUp << " found nothing";
    throw std::runtime_error(std::string(lookUp) + " found nothing; the test ends here");
}

} // namespace testing_support
