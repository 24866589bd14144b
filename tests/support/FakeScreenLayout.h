#pragma once

#include "platform/ScreenLayout.h"

namespace testing_support {

// Screens and a pointer the test sets.
class FakeScreenLayout final : public quorvelle::ScreenLayout {
public:
    [[nodiscard]] QList<pellandrine::ScreenArea> screens() const override { return areas; }
    [[nodiscard]] QPointF pointer() const override { return pointerAt; }

    QList<pellandrine::ScreenArea> areas;
    QPointF pointerAt;
};

} // namespace testing_support
