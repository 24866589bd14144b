/*
 * Walks the list once, stacking each item right after the one before it when both share a parent.
 */
#include "dock/kit/ReadingOrder.h"

#include <QtQuick/QQuickItem>

namespace quorvelle {

void ReadingOrder::follow(const QVariantList& items)
{
    QQuickItem* previous = nullptr;
    for (const QVariant& value : items) {
        auto* item = qobject_cast<QQuickItem*>(value.value<QObject*>());
        // A null or non-item entry leaves `previous` as it was, so its neighbours still get
        // chained.
        if (!item)
            continue;
        if (previous && previous->parentItem() == item->parentItem())
            item->stackAfter(previous);
        previous = item;
    }
}

} // namespace quorvelle
