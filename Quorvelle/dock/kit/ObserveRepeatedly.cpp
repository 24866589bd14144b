/*
 * Funnels the listed signals into one slot, which queues a single re-run of the action.
 */
#include "ObserveRepeatedly.h"

namespace quorvelle {

namespace {

// Lives as a child of the owner, so the observation ends with it.
class RepeatedObservation : public QObject {
    Q_OBJECT
public:
    RepeatedObservation(QObject* owner, std::function<void()> action)
        : QObject(owner)
        , m_action(std::move(action))
    {
    }

    void run() { m_action(); }

public slots:
    void changed()
    {
        // Of three signals before the event loop turns, the first queues a rerun and the other two
        // stop here.
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(this, &RepeatedObservation::rerun, Qt::QueuedConnection);
    }

private:
    void rerun()
    {
        // Cleared before the action, so a change the action itself makes queues another run.
        m_pending = false;
        m_action();
    }

    std::function<void()> m_action;
    bool m_pending = false;
};

} // namespace

void observeRepeatedly(QObject* owner, std::initializer_list<ObservedChange> changes, std::function<void()> action)
{
    auto* observation = new RepeatedObservation(owner, std::move(action));
    // Found by name: renaming changed() without this string gives index -1 and an invalid method.
    const QMetaMethod slot = observation->metaObject()->method(observation->metaObject()->indexOfSlot("changed()"));
    for (const ObservedChange& change : changes)
        QObject::connect(change.sender, change.signal, observation, slot);
    observation->run();
}

} // namespace quorvelle

#include "ObserveRepeatedly.moc"
