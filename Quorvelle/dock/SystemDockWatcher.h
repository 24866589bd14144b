#pragma once

#include <PellandrineCore/dock/ScreenArea.h>
#include <PellandrineCore/dock/SystemDockRule.h>

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPointF>

#include <functional>

namespace quorvelle {

// Tells the bar whether an auto-hiding dock of the system has slid over the bottom of the screen,
// so the bar can lift itself out of the way. Linux desktops have no such system dock: a panel that
// stays on screen reserves its space, which the bar already honours through the screen's available
// geometry. So on Linux nothing samples the pointer, no timer runs, and the dock is never showing.
class SystemDockWatcher {
public:
    // Told the new isShowing whenever it changes; the bar panel controller sets it.
    std::function<void(bool)> onChange = [](bool) {};
    pellandrine::SystemDockRule rule;

    [[nodiscard]] bool isShowing() const { return rule.isShowing; }

    // One sample of the pointer, for a desktop that has such a dock: a pointer on no screen is no
    // sample at all.
    void sample(QPointF pointer, const QList<pellandrine::ScreenArea>& screens, const QDateTime& now);
};

} // namespace quorvelle
