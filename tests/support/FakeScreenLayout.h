#pragma once

#include "platform/ScreenLayout.h"

#include <PellandrineCore/dock/ScreenArea.h>

#include <QtCore/QList>
#include <QtCore/QPointF>

namespace testing_support {

// Screens and a pointer the test sets.
class FakeScreenLayout final : public quorvelle::ScreenLayout {
public:
    [[nodiscard]] QList<pellandrine::ScreenArea> screens() const override;
    [[nodiscard]] QPointF pointer() const override;
    [[nodiscard]] bool knowsPointerEverywhere() const override { return pointerKnownEverywhere; }

    QList<pellandrine::ScreenArea> areas;
    QPointF pointerAt;
    // How often the pointer was asked for.
    mutable int pointerReads = 0;
    bool pointerKnownEverywhere = true;
};

} // namespace testing_support
