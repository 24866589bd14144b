#pragma once

#include "platform/ScreenTools.h"

#include <QtCore/QList>
#include <QtGui/QColor>

#include <functional>
#include <optional>

namespace testing_support {

// A colour picker the test answers, and a count of screenshots asked for.
class FakeScreenTools final : public quorvelle::ScreenTools {
public:
    [[nodiscard]] bool canPickColor() const override;
    void pickColor(std::function<void(std::optional<QColor>)> done) override;
    void takeScreenshot() override;

    void setAvailable(bool value);
    // The user picks `color` (or cancels with nothing) in the oldest open picker.
    void answer(std::optional<QColor> color);

    bool available = true;
    QList<std::function<void(std::optional<QColor>)>> pending;
    int screenshots = 0;
};

} // namespace testing_support
