/*
 * Gives an item's attached object an effective value: its own if set, else that of the nearest
 * ancestor that sets one, else true. Resolving drops the old connections, walks up the visual
 * parents and connects anew, so that moves and changes at the source reach the item. Setting a
 * first value, or resetting it, also makes the attached objects below resolve again.
 */
#include "WidgetEnvironment.h"

#include <QtQml/qqml.h>
#include <QtQuick/QQuickItem>

namespace quorvelle {

WidgetEnvironmentAttached::WidgetEnvironmentAttached(QObject* owner)
    : QObject(owner)
    , m_item(qobject_cast<QQuickItem*>(owner))
{
    resolve();
}

WidgetEnvironmentAttached* WidgetEnvironmentAttached::existing(QObject* item)
{
    return qobject_cast<WidgetEnvironmentAttached*>(
        qmlAttachedPropertiesObject<WidgetEnvironment>(item, false));
}

std::optional<bool> WidgetEnvironmentAttached::followNearestItem(QObject* object, QObject* receiver,
                                                                  std::function<void(bool)> changed)
{
    // A non-visual helper has no visual parent, so the climb goes through QObject parents until it
    // meets an item.
    while (object && !qobject_cast<QQuickItem*>(object))
        object = object->parent();
    auto* environment = object
        ? qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(object, true))
        : nullptr;
    if (!environment)
        return std::nullopt;
    connect(environment, &WidgetEnvironmentAttached::widgetsActiveChanged, receiver,
            [environment, changed = std::move(changed)] { changed(environment->widgetsActive()); });
    return environment->widgetsActive();
}

bool WidgetEnvironmentAttached::widgetsActive() const
{
    return m_effective;
}

void WidgetEnvironmentAttached::setWidgetsActive(bool active)
{
    const bool wasSet = m_isSet;
    m_isSet = true;
    m_value = active;
    // Only the first set changes whom the items below should follow; later values reach them
    // through widgetsActiveChanged.
    if (!wasSet) {
        resolve();
        resolveBelow(m_item);
    } else {
        changeTo(active);
    }
}

void WidgetEnvironmentAttached::resetWidgetsActive()
{
    if (!m_isSet)
        return;
    // Cleared before resolving, or resolve() would take the item's own value again.
    m_isSet = false;
    resolve();
    resolveBelow(m_item);
}

void WidgetEnvironmentAttached::resolveBelow(QQuickItem* item)
{
    if (!item)
        return;
    const auto children = item->childItems();
    for (QQuickItem* child : children) {
        auto* attached = existing(child);
        // One that sets its own value answers for everything under it.
        if (attached && attached->m_isSet)
            continue;
        if (attached)
            attached->resolve();
        // Goes on even below a child without an attached object, since deeper items may have one.
        resolveBelow(child);
    }
}

void WidgetEnvironmentAttached::resolve()
{
    disconnect(m_sourceConnection);
    for (const auto& connection : std::as_const(m_parentConnections))
        disconnect(connection);
    m_parentConnections.clear();
    m_source = nullptr;
    if (m_isSet) {
        changeTo(m_value);
        return;
    }
    // Any move of this item or of an ancestor in between can change where the value comes from.
    for (QQuickItem* item = m_item; item; item = item->parentItem()) {
        if (item != m_item) {
            if (auto* attached = existing(item); attached && attached->m_isSet) {
                m_source = attached;
                break;
            }
        }
        // With A holding B holding this item, and A setting the value, this item and B are watched
        // but A is not: moving A leaves it the nearest source.
        m_parentConnections.append(connect(item, &QQuickItem::parentChanged, this, &WidgetEnvironmentAttached::resolve));
    }
    if (m_source) {
        m_sourceConnection = connect(m_source, &WidgetEnvironmentAttached::widgetsActiveChanged, this,
            [this] { changeTo(m_source ? m_source->widgetsActive() : true); });
        changeTo(m_source->widgetsActive());
    } else {
        changeTo(true);
    }
}

void WidgetEnvironmentAttached::changeTo(bool value)
{
    // The effective value starts true, so an object made under a live host emits nothing.
    if (m_effective == value)
        return;
    m_effective = value;
    emit widgetsActiveChanged();
}

WidgetEnvironmentAttached* WidgetEnvironment::qmlAttachedProperties(QObject* object)
{
    return new WidgetEnvironmentAttached(object);
}

} // namespace quorvelle
