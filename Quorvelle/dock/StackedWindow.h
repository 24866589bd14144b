#pragma once

namespace quorvelle {

// One of our floating windows as the stacking order sees it.
class StackedWindow {
public:
    static constexpr int floatingLevel = 3;
    static constexpr int statusLevel = 25;
    static constexpr int shelfLevel = 26;
    // The toast confirms a pick from the shelf just below the shelf's outline, which lies inside the
    // shelf's window: it must stay above it to be seen.
    static constexpr int toastLevel = 27;
    // An open drop-down list or picker, above everything else of ours.
    static constexpr int popupLevel = 100;

    virtual ~StackedWindow() = default;

    // Higher levels stay above lower ones: bar and popovers 3, edge sensor 25, shelf 26, toast 27,
    // an open list 100.
    [[nodiscard]] virtual int level() const = 0;
    [[nodiscard]] virtual bool isOrderedIn() const = 0;
    virtual void raise() = 0;
};

} // namespace quorvelle
