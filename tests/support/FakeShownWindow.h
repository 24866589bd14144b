#pragma once

#include "dock/PresentedWindow.h"

namespace testing_support {

// A window that is always on screen and ignores ordering: for views whose presentation only needs
// somewhere to run.
class FakeShownWindow final : public quorvelle::PresentedWindow {
public:
    [[nodiscard]] bool isVisible() const override;
    void orderFront(bool) override;
    void orderOut() override;
};

} // namespace testing_support
