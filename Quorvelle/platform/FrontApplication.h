#pragma once

#include <QtCore/QString>

#include <functional>
#include <optional>

namespace quorvelle {

// Which application the user is working in, as its desktop-file id, and when that changes. Where the
// desktop does not tell (a Wayland session) there is never an application in front and no change
// is ever reported.
class FrontApplication {
public:
    using OnChange = std::function<void(const std::optional<QString>& desktopID)>;

    virtual ~FrontApplication() = default;

    // The application in front now; nothing when none is, or it cannot be told.
    [[nodiscard]] virtual std::optional<QString> current() const = 0;
    // Called on the main thread each time another application (or none) comes to the front.
    virtual void setOnChange(OnChange onChange) = 0;
};

} // namespace quorvelle
