#include "AnimationGate.h"

#include <QtCore/QTimer>

namespace quorvelle {

namespace AnimationGateKinds {

// Qt Quick's animation types are not public C++ API; their QML names are stable, and every type
// declared in QML on top of them inherits their meta-object.
bool isSwitch(const QObject* object)
{
    return object->inherits("QQuickBehavior") || object->inherits("QQuickTransition");
}

bool isAnimation(const QObject* object)
{
    return object->inherits("QQuickAbstractAnimation");
}

// An animation that a Behavior, a Transition or a group drives: those are closed through their
// owner, and starting or finishing them alone is refused.
bool isDriven(const QObject* animation)
{
    const QObject* owner = animation->parent();
    return owner && (isSwitch(owner) || owner->inherits("QQuickAnimationGroup"));
}

} // namespace AnimationGateKinds

AnimationGate::AnimationGate(QObject* parent)
    : QObject(parent)
{
}

AnimationGate::~AnimationGate()
{
    open();
}

void AnimationGate::setTarget(QQuickItem* target)
{
    if (m_target == target)
        return;
    open();
    m_target = target;
    scheduleRescan();
    emit targetChanged();
}

void AnimationGate::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (active)
        open();
    else
        scheduleRescan();
    emit activeChanged();
}

void AnimationGate::close()
{
    if (!m_target)
        return;
    QSet<QObject*> seen;
    visit(m_target, seen);
}

void AnimationGate::visit(QObject* object, QSet<QObject*>& seen)
{
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    if (AnimationGateKinds::isSwitch(object)) {
        if (object->property("enabled").toBool()) {
            object->setProperty("enabled", false);
            m_disabled.append(object);
        }
    } else if (AnimationGateKinds::isAnimation(object) && !AnimationGateKinds::isDriven(object)) {
        // It may be started later, by a handler or a binding, while still closed.
        const int signal = object->metaObject()->indexOfSignal("runningChanged(bool)");
        const int slot = metaObject()->indexOfSlot("animationChanged()");
        if (signal >= 0 && slot >= 0)
            keep(connect(object, object->metaObject()->method(signal), this, metaObject()->method(slot),
                Qt::UniqueConnection));
        closeAnimation(object);
    }
    for (QObject* child : object->children())
        visit(child, seen);
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        keep(connect(item, &QQuickItem::childrenChanged, this, &AnimationGate::scheduleRescan, Qt::UniqueConnection));
        const auto children = item->childItems();
        for (QQuickItem* child : children)
            visit(child, seen);
    }
}

void AnimationGate::keep(const QMetaObject::Connection& connection)
{
    // An invalid one is a connection made on an earlier look.
    if (connection)
        m_connections.append(connection);
}

void AnimationGate::closeAnimation(QObject* animation)
{
    if (!animation->property("running").toBool() || animation->property("paused").toBool())
        return;
    if (animation->property("loops").toInt() < 0) {
        animation->setProperty("paused", true);
        m_paused.append(animation);
    } else {
        QMetaObject::invokeMethod(animation, "complete");
    }
}

void AnimationGate::animationChanged()
{
    // Told while the animation is still being started: it can be finished or paused only once
    // that is done, on the next turn of the loop (a hidden bar draws nothing meanwhile).
    QTimer::singleShot(0, this, [this, animation = QPointer<QObject>(sender())] {
        if (animation && !m_active)
            closeAnimation(animation);
    });
}

// Closing waits for the next turn of the loop: objects still being made (the target's, or a new
// delegate's) take the values they were given only once they are complete, and an animation told
// to pause before then would be told again while it is not running.
void AnimationGate::scheduleRescan()
{
    if (m_active || m_rescanPending)
        return;
    m_rescanPending = true;
    QTimer::singleShot(0, this, [this] {
        m_rescanPending = false;
        if (!m_active)
            close();
    });
}

void AnimationGate::open()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    for (const QPointer<QObject>& object : std::as_const(m_disabled))
        if (object)
            object->setProperty("enabled", true);
    m_disabled.clear();
    // One that stopped meanwhile has nothing to go on with (and refuses to be unpaused).
    for (const QPointer<QObject>& animation : std::as_const(m_paused))
        if (animation && animation->property("running").toBool() && animation->property("paused").toBool())
            animation->setProperty("paused", false);
    m_paused.clear();
}

} // namespace quorvelle
