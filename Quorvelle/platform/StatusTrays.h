#pragma once

#include <QtCore/QObject>

namespace quorvelle {

// The panel trays the status item can show in: a status-item watcher on the session bus, which a
// panel may start, stop and start again at any time, or an older tray that embeds its items'
// windows.
class StatusTrays : public QObject {
    Q_OBJECT
public:
    ~StatusTrays() override = default;

    // A watcher holds its name on the bus.
    [[nodiscard]] virtual bool watcherOnBus() const = 0;
    // The watcher has a panel that shows its items (asks the watcher).
    [[nodiscard]] virtual bool watcherHasHost() const = 0;
    // A tray of the embedding kind runs.
    [[nodiscard]] virtual bool embeddingTrayPresent() const = 0;

signals:
    // A watcher came or went (or another took its name), or its panel started.
    void changed();
};

} // namespace quorvelle
