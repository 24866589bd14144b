#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace quorvelle {

// Keeps everything under `target` from animating while `active` is false: the widget view holds
// one over its tile, so no tile has to remember that a hidden bar changes without animating.
// While closed, every Behavior and Transition below is switched off (a change simply stands), an
// animation that starts on its own is finished on the next turn of the loop, and one that repeats
// for ever is paused.
// Closing, and closing the items made below while closed (a Repeater's new delegate), takes
// effect on the next turn of the loop, once they are complete. Opening gives back
// exactly what closing took: Behaviors and Transitions that were on are on again, paused
// animations go on.
//     AnimationGate { target: loader.item; active: WidgetEnvironment.widgetsActive }
class AnimationGate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
public:
    explicit AnimationGate(QObject* parent = nullptr);
    ~AnimationGate() override;

    [[nodiscard]] QQuickItem* target() const { return m_target; }
    void setTarget(QQuickItem* target);
    [[nodiscard]] bool isActive() const { return m_active; }
    void setActive(bool active);

signals:
    void targetChanged();
    void activeChanged();

private slots:
    // An animation below started or stopped.
    void animationChanged();

private:
    // Closes everything under the target that is not closed yet, and watches for new items.
    void close();
    // Gives back what closing took and stops watching.
    void open();
    void visit(QObject* object, QSet<QObject*>& seen);
    void closeAnimation(QObject* animation);
    void scheduleRescan();
    void keep(const QMetaObject::Connection& connection);

    QPointer<QQuickItem> m_target;
    bool m_active = true;
    bool m_rescanPending = false;
    QList<QPointer<QObject>> m_disabled;
    QList<QPointer<QObject>> m_paused;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace quorvelle
