#pragma once

#include <QtCore/QPointer>

#include <array>
#include <initializer_list>

namespace quorvelle {

class DockPopoverController;

// The popovers at the bar, which are shown one at a time: opening one closes the others. Holds the
// six popovers of the application and the two of Buddy's notices weakly, each from when its feature
// made it; a popover not made (yet) is left out of every rule. Closing means hiding a popover that
// is shown, which tells it through its visibility report; one not shown is left alone.
class BarPopovers {
public:
    // The application's popovers, in the order every rule goes through them.
    enum class Panel { agents, customize, assistant, settings, welcome, translate };
    static constexpr std::array allPanels{Panel::agents,   Panel::customize, Panel::assistant,
                                          Panel::settings, Panel::welcome,   Panel::translate};

    void set(Panel panel, DockPopoverController* popover);
    // Buddy's speech bubble and inbox; they count only while the notice center exists.
    void setNoticePanels(DockPopoverController* bubble, DockPopoverController* inbox);
    [[nodiscard]] DockPopoverController* get(Panel panel) const;

    // Before a panel is toggled: every other popover, Buddy's included.
    void closeAllBut(Panel target) const;
    // Before a widget's settings open: all but the settings themselves and the welcome guide.
    void closeForWidgetSettings() const;
    // Before the translate panel opens: all but itself.
    void closeForTranslate() const;
    // Before Buddy's inbox toggles: the application's six, none of Buddy's.
    void closeForInbox() const;

    // Asked before Buddy speaks: one of the application's six is shown.
    [[nodiscard]] bool isOtherPanelOpen() const;
    // Asked before the bar hides: any of the eight is shown.
    [[nodiscard]] bool isHoldingOpen() const;

private:
    void close(std::initializer_list<Panel> skipped, bool withNoticePanels) const;

    std::array<QPointer<DockPopoverController>, allPanels.size()> m_panels;
    QPointer<DockPopoverController> m_bubble;
    QPointer<DockPopoverController> m_inbox;
};

} // namespace quorvelle
