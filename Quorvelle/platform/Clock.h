#pragma once

#include <QtCore/QDateTime>

namespace quorvelle {

// The time every model reads; tests set it.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual QDateTime now() const = 0;
};

} // namespace quorvelle
