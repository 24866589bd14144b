#pragma once

namespace quorvelle {

// The window a Presentation moves in and out. Implemented by FloatingPanel; tests use a fake. It
// lives as long as the presentation that moves it: delayed steps hold it.
class PresentedWindow {
public:
    virtual ~PresentedWindow() = default;

    [[nodiscard]] virtual bool isVisible() const = 0;
    // Shows the window in front of ours; with `makeKey` it also takes keyboard focus.
    virtual void orderFront(bool makeKey) = 0;
    virtual void orderOut() = 0;
    // Whether the window can fade: what it draws half see-through is blended with what lies below.
    // Where not (no compositing manager), it comes and goes at once.
    [[nodiscard]] virtual bool fades() const { return true; }
};

} // namespace quorvelle
