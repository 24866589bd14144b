#pragma once

#include "platform/StatusTrays.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusServiceWatcher>

namespace quorvelle {

// The trays of a Linux desktop: the StatusNotifierWatcher's name on the session bus, watched for
// owners coming and going, and the X selection of an embedding (XEmbed) tray.
class DBusStatusTrays : public StatusTrays {
    Q_OBJECT
public:
    explicit DBusStatusTrays(QDBusConnection bus);

    [[nodiscard]] bool watcherOnBus() const override { return m_watcherOnBus; }
    [[nodiscard]] bool watcherHasHost() const override;
    [[nodiscard]] bool embeddingTrayPresent() const override;

private slots:
    void hostRegistered();

private:
    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
    bool m_watcherOnBus = false;
};

} // namespace quorvelle
