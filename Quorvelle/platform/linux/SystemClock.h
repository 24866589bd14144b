/*
 * Gives the current local date and time, read afresh on each call.
 */
#pragma once

#include "platform/Clock.h"

namespace quorvelle {

class SystemClock final : public Clock {
public:
    [[nodiscard]] QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace quorvelle
