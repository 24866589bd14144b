/*
 * Reads the screens and the pointer from Qt on each call, and keeps no state of its own.
 */
#pragma once

#include "platform/ScreenLayout.h"

namespace quorvelle {

class QtScreenLayout final : public ScreenLayout {
public:
    [[nodiscard]] QList<pellandrine::ScreenArea> screens() const override;
    [[nodiscard]] QPointF pointer() const override;
    [[nodiscard]] bool knowsPointerEverywhere() const override;
};

} // namespace quorvelle
