/*
 * Keeps a flag, attached to an item, that hides its content from screen readers, and tells an
 * active reader when the flag changes.
 */
#include "dock/kit/AccessibleLeaf.h"

#include <QtGui/QAccessible>
#include <QtQml/QQmlEngine>

namespace quorvelle {

AccessibleLeaf::AccessibleLeaf(QObject* item)
    : QObject(item)
{
}

AccessibleLeaf* AccessibleLeaf::qmlAttachedProperties(QObject* item)
{
    return new AccessibleLeaf(item);
}

void AccessibleLeaf::setHidesContent(bool hides)
{
    if (m_hidesContent == hides)
        return;
    m_hidesContent = hides;
    // A screen reader that read the item's children before reads them again.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(parent(), QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
    emit hidesContentChanged();
}

bool AccessibleLeaf::hidesContentOf(const QObject* item)
{
    // Passing false looks without attaching: asking about an item never creates an object for it,
    // and an item without one hides nothing.
    const auto* leaf = qobject_cast<AccessibleLeaf*>(qmlAttachedPropertiesObject<AccessibleLeaf>(item, false));
    return leaf && leaf->hidesContent();
}

} // namespace quorvelle
