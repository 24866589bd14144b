#pragma once

#include "platform/StatusTrays.h"

#include <QtCore/QTimer>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusServiceWatcher>

#include <memory>

namespace quorvelle {

class X11SelectionOwner;

// The trays of a Linux desktop: the StatusNotifierWatcher's name on the session bus, watched for
// owners coming and going, and the X selection of an embedding (XEmbed) tray, watched for its
// owner.
//
// Whoever holds the watcher's name is another program, which may answer late or never, signal
// without pause or take and drop the name many times a second: the watcher is only ever asked
// without waiting, one question at a time, and a burst of its signals makes one question. What the
// answers said is kept, so reading the state never reaches another process.
class DBusStatusTrays : public StatusTrays {
    Q_OBJECT
public:
    // A watcher that does not answer within this time is taken for one without a panel.
    static constexpr int kAnswerWithinMs = 2000;
    // Signals and owner changes within this time make one question.
    static constexpr int kCoalesceMs = 100;

    explicit DBusStatusTrays(QDBusConnection bus);
    ~DBusStatusTrays() override;

    [[nodiscard]] bool watcherOnBus() const override { return m_watcherOnBus; }
    [[nodiscard]] bool watcherHasHost() const override { return m_watcherOnBus && m_hostRegistered; }
    [[nodiscard]] bool embeddingTrayPresent() const override;

private slots:
    void hostRegistered();
    void hostUnregistered();

private:
    void ownerChanged(const QString& owner);
    // Asks the watcher soon whether a panel shows its items, unless a question is out already.
    void askSoon();
    void ask();
    void setHostRegistered(bool registered);

    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
    std::unique_ptr<X11SelectionOwner> m_embedding;
    QTimer m_askTimer;
    bool m_watcherOnBus = false;
    bool m_hostRegistered = false;
    // A question is out; a change meanwhile asks again once it is answered.
    bool m_asking = false;
    bool m_askAgain = false;
    // Moves with every owner, so an answer of a watcher gone is not taken for the new one's.
    quint64 m_ownerGeneration = 0;
};

} // namespace quorvelle
