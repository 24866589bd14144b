#pragma once

#include "MenuBarIcon.h"
#include "MenuContent.h"

#include <PellandrineCore/shell/MenuBarLabel.h>

#include <QtCore/QObject>
#include <QtGui/QIcon>

#include <memory>

class QSystemTrayIcon;

namespace quorvelle {

class AppModel;
class StatusTrays;

// The application's one item in the panel's tray: its picture tells whether a coding agent needs
// the user or is working, and its menu is the MenuContent.
//
// The tray may start after us, stop, or come back: the item joins a status-item watcher on the
// session bus whenever one appears with its panel, and one that comes back is told about the item
// again (by Qt). Qt decides once per process whether its tray items go to such a watcher or to an
// embedding tray, and never asks again, so the item is not made before either kind of tray is
// there: made with neither around, it would be tied to the embedding kind for good. Without a tray
// the item stays out of sight, and the application offers its menu elsewhere (isInTray).
class StatusItem : public QObject {
    Q_OBJECT
public:
    // Without `trays` no tray is ever there.
    explicit StatusItem(AppModel& model, StatusTrays* trays = nullptr, QObject* parent = nullptr);
    ~StatusItem() override;

    [[nodiscard]] MenuContent& content() { return m_content; }
    // Null until a tray has been found.
    [[nodiscard]] QSystemTrayIcon* trayIcon() const { return m_tray.get(); }
    [[nodiscard]] const pellandrine::MenuBarLabel& label() const { return m_label; }
    [[nodiscard]] MenuBarIcon::Ink ink() const { return m_ink; }
    // The picture the tray shows (or would show).
    [[nodiscard]] QIcon icon() const { return m_icon; }
    // Whether a tray shows the item, so its menu is within the user's reach there.
    [[nodiscard]] bool isInTray() const;

    // The agents' counts: the picture and the agents command follow them.
    void setAgentCounts(qint64 needsInput, qint64 working);
    // Draws the picture and puts the item in the tray, now or once one appears. Apart from making
    // it, so that the start-up draws it once the bar is on screen.
    void show();

signals:
    // A tray came or went.
    void inTrayChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Route { none, watcher, embedding };

    void updateIcon();
    // Makes the tray item when a tray is there to show it.
    void joinTrayIfThere();
    void makeTrayIcon(Route route);

    MenuContent m_content;
    StatusTrays* m_trays;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    Route m_route = Route::none;
    pellandrine::MenuBarLabel m_label;
    MenuBarIcon::Ink m_ink = MenuBarIcon::Ink::light;
    QIcon m_icon;
    bool m_shown = false;
};

} // namespace quorvelle
