#pragma once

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

    // The agents' counts: the picture and the agents command follow them.
    void setAgentCounts(qint64 needsInput, qint64 working);

private:
    MenuContent m_content;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    pellandrine::MenuBarLabel m_label;
};

} // namespace quorvelle
