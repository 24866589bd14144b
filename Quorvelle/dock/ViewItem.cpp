/*
 * Creates QML views as items owned by C++, either at once or through an incubator that a
 * timer-driven controller advances in slices. Both ways share one cast and ownership step and give
 * null, with the errors logged, on failure.
 */
#include "ViewItem.h"

#include "DockLog.h"

#include <QtCore/QDebug>
#include <QtCore/QTimerEvent>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

namespace quorvelle {

namespace {

QQuickItem* keptView(QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item)
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return item;
}

} // namespace

QQuickItem* makeViewItem(QQmlComponent& component, const QVariantMap& properties, QQmlContext* context)
{
    QObject* object = component.isReady() ? component.createWithInitialProperties(properties, context) : nullptr;
    QQuickItem* item = keptView(object);
    if (!item) {
        // The object is non-null here only when the component's root is not an item; deleting null
        // does nothing.
        delete object;
        for (const QQmlError& error : component.errors())
            qCWarning(lcDock).noquote() << error.toString();
    }
    return item;
}

void SlicedIncubation::incubatingObjectCountChanged(int count)
{
    // A zero timer fires on each pass of the event loop; a rising count leaves a running one
    // alone.
    if (count > 0 && !m_timer.isActive())
        m_timer.start(0, this);
    else if (count == 0)
        m_timer.stop();
}

void SlicedIncubation::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    incubateFor(sliceMs);
}

ViewIncubator::ViewIncubator(std::function<void(QQuickItem*)> done)
    : QQmlIncubator(Asynchronous)
    , m_done(std::move(done))
{
}

void ViewIncubator::statusChanged(Status status)
{
    // Only Ready and Error are final, so the callback waits for one of them.
    if (status == Loading || status == Null)
        return;
    QQuickItem* item = status == Ready ? keptView(object()) : nullptr;
    if (status == Ready && !item) {
        qCWarning(lcDock, "the view made is not an item");
        delete object();
    }
    for (const QQmlError& error : errors())
        qCWarning(lcDock).noquote() << error.toString();
    m_done(item);
}

} // namespace quorvelle
