#include "ViewItem.h"

#include "DockLog.h"

#include <QtCore/QDebug>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

namespace quorvelle {

QQuickItem* makeViewItem(QQmlComponent& component, const QVariantMap& properties, QQmlContext* context)
{
    QObject* object = component.isReady() ? component.createWithInitialProperties(properties, context) : nullptr;
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        delete object;
        for (const QQmlError& error : component.errors())
            qCWarning(lcDock).noquote() << error.toString();
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return item;
}

} // namespace quorvelle
