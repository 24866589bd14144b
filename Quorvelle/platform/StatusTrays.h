#pragma once

#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtGui/QIcon>

class QMenu;

namespace quorvelle {

// The panel trays that show the application's item: a status-item watcher on the session bus,
// which a panel may start, stop and start again at any time, or an older tray that embeds its
// items' windows. The item is put in whichever is there, and again in one that comes back;
// nothing here waits on the tray's program.
class StatusTrays : public QObject {
    Q_OBJECT
public:
    ~StatusTrays() override = default;

    // Puts the item, with its picture and `menu` (the caller's, which outlives this), in the tray
    // there is, now and whenever one comes or comes back. Called again, it only takes the picture.
    virtual void showItem(QMenu& menu, const QIcon& icon) = 0;
    virtual void setItemIcon(const QIcon& icon) = 0;
    // A tray shows the item: a watcher with a panel took it (its registration was answered without
    // an error), or, without a watcher, a tray of the embedding kind was asked to dock it.
    [[nodiscard]] virtual bool itemInTray() const = 0;

signals:
    // Whether a tray shows the item may have changed.
    void changed();
    // The item was clicked in the tray, at `at` in screen coordinates (null where the tray did not say).
    void itemClicked(QPoint at);
};

} // namespace quorvelle
