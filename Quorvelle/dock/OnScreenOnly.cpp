/*
 * Brings the held item in line with the presentation: sync() compares isOnScreen with whether an
 * item exists, and calls build() or drop() only when the two disagree. A new presentation or
 * component drops the old item first, so sync() then builds afresh if the panel is on screen.
 */
#include "OnScreenOnly.h"
#include "ViewItem.h"

#include "Presentation.h"

#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

#include <utility>

namespace quorvelle {

OnScreenOnly::OnScreenOnly(QQuickItem* parent)
    : QQuickItem(parent)
{
}

OnScreenOnly::~OnScreenOnly()
{
    disconnect(m_onScreenConnection);
    delete m_contentItem;
}

void OnScreenOnly::setPresentation(Presentation* presentation)
{
    if (m_presentation == presentation)
        return;
    disconnect(m_onScreenConnection);
    m_presentation = presentation;
    if (presentation)
        m_onScreenConnection = connect(presentation, &Presentation::isOnScreenChanged, this, &OnScreenOnly::sync);
    // The old item was made with the previous presentation, and sync() alone would keep it if both
    // are on screen.
    drop();
    sync();
    emit presentationChanged();
}

void OnScreenOnly::setContent(QQmlComponent* component)
{
    if (m_component == component)
        return;
    m_component = component;
    drop();
    sync();
    emit contentChanged();
}

void OnScreenOnly::setContentProperties(const QVariantMap& properties)
{
    if (m_contentProperties == properties)
        return;
    // Read only by build(), so content already made keeps the values it started with.
    m_contentProperties = properties;
    emit contentPropertiesChanged();
}

void OnScreenOnly::sync()
{
    const bool onScreen = m_presentation && m_presentation->isOnScreen();
    if (onScreen && !m_contentItem)
        build();
    else if (!onScreen && m_contentItem)
        drop();
}

void OnScreenOnly::build()
{
    // The member is emptied before the call, so the function runs only once.
    if (m_prepareContent)
        std::exchange(m_prepareContent, {})();
    if (!m_component || !m_component->isReady())
        return;
    QQmlContext* context = qmlContext(this);
    if (!context)
        context = m_component->creationContext();
    if (!context && m_component->engine())
        context = m_component->engine()->rootContext();
    QVariantMap properties = m_contentProperties;
    // Inserted last, so it replaces an entry of the same name in contentProperties.
    properties.insert(QStringLiteral("presentation"), QVariant::fromValue(m_presentation.data()));
    QQuickItem* item = makeViewItem(*m_component, properties, context);
    if (!item)
        return;
    // This sets ownership; setParentItem() only places the item in the scene.
    item->setParent(this);
    item->setParentItem(this);
    item->setSize(size());
    m_contentItem = item;
    emit contentItemChanged();
}

void OnScreenOnly::drop()
{
    if (!m_contentItem)
        return;
    // Later, not now: the change that closes the panel may come from inside the content itself.
    QQuickItem* item = m_contentItem;
    // Cleared before the deferred deletion, so sync() can build a successor while the old item
    // still exists.
    m_contentItem = nullptr;
    item->setParentItem(nullptr);
    item->deleteLater();
    emit contentItemChanged();
}

void OnScreenOnly::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_contentItem)
        m_contentItem->setSize(newGeometry.size());
}

} // namespace quorvelle
