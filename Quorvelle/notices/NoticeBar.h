#pragma once

#include <QtCore/QRectF>

#include <optional>

namespace quorvelle {

// The bar as the notice center uses it: where it is drawn and its peek.
class NoticeBar {
public:
    virtual ~NoticeBar() = default;

    // The visible bar in screen coordinates; nothing once the bar is gone.
    [[nodiscard]] virtual std::optional<QRectF> barFrame() const = 0;
    // Shows the bar for at least `seconds`.
    virtual void peek(double seconds) = 0;
};

} // namespace quorvelle
