#pragma once

#include <QtCore/QVariantMap>

class QQmlComponent;
class QQmlContext;
class QQuickItem;

namespace quorvelle {

// Makes the item `component` describes, with `properties`, owned by C++ (the engine never collects
// a view its controller holds). Null, with the component's errors logged, when it cannot be made.
[[nodiscard]] QQuickItem* makeViewItem(
    QQmlComponent& component, const QVariantMap& properties, QQmlContext* context = nullptr);

} // namespace quorvelle
