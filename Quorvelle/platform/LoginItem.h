#pragma once

#include <QtCore/QString>

#include <optional>

namespace quorvelle {

// Starting the application when the user logs in.
class LoginItem {
public:
    virtual ~LoginItem() = default;

    // Registers (true) or unregisters (false) the application; the error's description on failure.
    [[nodiscard]] virtual std::optional<QString> setEnabled(bool enabled) = 0;
    // Whether the application starts at login now, as the desktop will see it.
    [[nodiscard]] virtual bool isEnabled() const = 0;
};

} // namespace quorvelle
