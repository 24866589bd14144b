#pragma once

namespace quorvelle {

// One of our floating windows as the stacking order sees it.
class StackedWindow {
public:
    static constexpr int floatingLevel = 3;
    static constexpr int statusLevel = 25;
    static constexpr int shelfLevel = 26;
    // An open drop-down list or picker, above everything else of ours.
    static constexpr int popupLevel = 100;

    virtual ~StackedWindow() = default;

    // Higher levels stay above lower ones: bar and popovers 3, toast and edge sensor 25, shelf 26,
    // an open list 100.
    [[nodiscard]] virtual int level() const = 0;
    [[nodiscard]] virtual bool isOrderedIn() const = 0;
    virtual void raise() = 0;
};

} // namespace quorvelle
