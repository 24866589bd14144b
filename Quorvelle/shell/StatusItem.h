#pragma once

#include "MenuBarIcon.h"
#include "MenuContent.h"

#include <PellandrineCore/shell/MenuBarLabel.h>

#include <QtCore/QObject>
#include <QtGui/QIcon>

#include <memory>

namespace quorvelle {

class AppModel;
class StatusTrays;

// The application's one item in the panel's tray: its picture tells whether a coding agent needs
// the user or is working, and its menu is the MenuContent; a click on it opens the menu where the
// pointer is.
//
// The tray may start after us, stop, come back, or never take the item: the trays put it in
// whichever is there, and until one shows it the application offers its menu elsewhere (isInTray).
class StatusItem : public QObject {
    Q_OBJECT
public:
    // Without `trays` no tray is ever there.
    explicit StatusItem(AppModel& model, StatusTrays* trays = nullptr, QObject* parent = nullptr);
    ~StatusItem() override;

    [[nodiscard]] MenuContent& content() { return m_content; }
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
    // A tray came, went, or took the item.
    void inTrayChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateIcon();

    MenuContent m_content;
    StatusTrays* m_trays;
    pellandrine::MenuBarLabel m_label;
    MenuBarIcon::Ink m_ink = MenuBarIcon::Ink::light;
    QIcon m_icon;
    bool m_shown = false;
};

} // namespace quorvelle
