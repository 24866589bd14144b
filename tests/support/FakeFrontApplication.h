#pragma once

#include "platform/FrontApplication.h"

namespace testing_support {

// The application in front as a test sets it; `bringToFront` reports the change as the desktop does.
class FakeFrontApplication final : public quorvelle::FrontApplication {
public:
    [[nodiscard]] std::optional<QString> current() const override { return front; }
    void setOnChange(OnChange onChange) override { this->onChange = std::move(onChange); }

    void bringToFront(std::optional<QString> desktopID)
    {
        front = std::move(desktopID);
        onChange(front);
    }

    std::optional<QString> front;
    OnChange onChange = [](const std::optional<QString>&) {};
};

} // namespace testing_support
