#pragma once

namespace quorvelle {

// Lets assistive technology hear which of our controls are disabled. The Qt Quick of our platform
// reports every item of a window as enabled to a screen reader, the dimmed ones too, so a screen
// reader offers a dimmed button as one to press. Installed once, before any window, each item a
// screen reader asks about is reported disabled while it (or an item it sits in) is, and the change
// is announced when that flips. Nothing happens while accessibility is off: the interfaces are only
// made when a screen reader asks. In force while the object lives.
class AccessibleStates {
public:
    AccessibleStates();
    ~AccessibleStates();
    AccessibleStates(const AccessibleStates&) = delete;
    AccessibleStates& operator=(const AccessibleStates&) = delete;
};

} // namespace quorvelle
