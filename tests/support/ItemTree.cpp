#include "ItemTree.h"

#include <QtQuick/QQuickItem>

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
    const QQuickItem* item = root->findChild<QQuickItem*>(QString::fromLatin1(objectName));
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(objectName));
}

} // namespace testing_support
