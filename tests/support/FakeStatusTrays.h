#pragma once

#include "platform/StatusTrays.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMenu>

namespace testing_support {

// The desktop's trays as a test sets them: `inTray` once a tray took the item, which `announce`
// tells the status item, as a tray that comes, goes or takes the item does; `click` is the user's
// click on the item in the tray.
class FakeStatusTrays : public quorvelle::StatusTrays {
public:
    void showItem(QMenu& menu, const QIcon& icon) override
    {
        shownMenu = &menu;
        this->icon = icon;
        ++shown;
    }
    void setItemIcon(const QIcon& icon) override { this->icon = icon; }
    [[nodiscard]] bool itemInTray() const override { return inTray && shownMenu; }
    void announce() { emit changed(); }
    void click() { emit itemClicked(QPoint(10, 10)); }

    bool inTray = false;
    int shown = 0;
    QPointer<QMenu> shownMenu;
    QIcon icon;
};

} // namespace testing_support
