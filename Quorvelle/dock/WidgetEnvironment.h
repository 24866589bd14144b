#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <optional>

namespace quorvelle {

// Whether the widget tiles under an item are live. A host sets it for everything it holds, to
// whether its panel is shown:
//     WidgetEnvironment.widgetsActive: presentation.isShown
// and any item below reads it the same way. An item that sets nothing inherits from the nearest
// ancestor that does; where nothing sets it, tiles are live.
class WidgetEnvironmentAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool widgetsActive READ widgetsActive WRITE setWidgetsActive RESET resetWidgetsActive NOTIFY
            widgetsActiveChanged)
public:
    explicit WidgetEnvironmentAttached(QObject* owner);

    [[nodiscard]] bool widgetsActive() const;
    void setWidgetsActive(bool active);
    void resetWidgetsActive();

    // The attached object of `item` when it has one, without making one.
    [[nodiscard]] static WidgetEnvironmentAttached* existing(QObject* item);
    // What a non-visual helper declared inside a tile follows: the value of the nearest item that
    // holds `object`, itself included, with `changed` called on `receiver` at each change of it.
    // Nothing outside any item.
    static std::optional<bool> followNearestItem(QObject* object, QObject* receiver, std::function<void(bool)> changed);

signals:
    void widgetsActiveChanged();

private:
    // Finds the nearest ancestor that sets the value and follows it.
    void resolve();
    // Items below that follow an ancestor look again: this one may now be the nearest that sets it.
    void resolveBelow(QQuickItem* item);
    void changeTo(bool value);

    QPointer<QQuickItem> m_item;
    QPointer<WidgetEnvironmentAttached> m_source;
    QMetaObject::Connection m_sourceConnection;
    QList<QMetaObject::Connection> m_parentConnections;
    bool m_isSet = false;
    bool m_value = true;
    bool m_effective = true;
};

class WidgetEnvironment : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Attached only: WidgetEnvironment.widgetsActive")
    // Named with its namespace: the type descriptions keep the name as written here, and the QML
    // linter finds the attached type only by its full name.
    QML_ATTACHED(quorvelle::WidgetEnvironmentAttached)
public:
    static WidgetEnvironmentAttached* qmlAttachedProperties(QObject* object);
};

} // namespace quorvelle
