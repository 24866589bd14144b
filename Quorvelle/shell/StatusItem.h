#pragma once

#include "MenuBarIcon.h"
#include "MenuContent.h"

#include <PellandrineCore/shell/MenuBarLabel.h>

#include <QtCore/QObject>

#include <memory>

class QSystemTrayIcon;

namespace quorvelle {

class AppModel;

// The application's one item in the panel's tray: its picture tells whether a coding agent needs
// the user or is working, and its menu is the MenuContent. Without a tray on the desktop it stays
// invisible and everything else goes on as usual.
class StatusItem : public QObject {
    Q_OBJECT
public:
    explicit StatusItem(AppModel& model, QObject* parent = nullptr);
    ~StatusItem() override;

    [[nodiscard]] MenuContent& content() { return m_content; }
    [[nodiscard]] QSystemTrayIcon& trayIcon() { return *m_tray; }
    [[nodiscard]] const pellandrine::MenuBarLabel& label() const { return m_label; }
    [[nodiscard]] MenuBarIcon::Ink ink() const { return m_ink; }

    // The agents' counts: the picture and the agents command follow them.
    void setAgentCounts(qint64 needsInput, qint64 working);
    // Draws the picture and puts the item in the tray. Apart from making it, so that the start-up
    // draws it once the bar is on screen.
    void show();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateIcon();

    MenuContent m_content;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    pellandrine::MenuBarLabel m_label;
    MenuBarIcon::Ink m_ink = MenuBarIcon::Ink::light;
    bool m_shown = false;
};

} // namespace quorvelle
