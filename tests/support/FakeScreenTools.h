#pragma once

#include "platform/ScreenTools.h"

#include <QtCore/QList>

namespace testing_support {

// A colour picker the test answers, and a count of screenshots asked for.
class FakeScreenTools final : public quorvelle::ScreenTools {
public:
    [[nodiscard]] bool canPickColor() const override { return available; }
    void pickColor(std::function<void(std::optional<QColor>)> done) override { pending.append(std::move(done)); }
    void takeScreenshot() override { ++screenshots; }

    void setAvailable(bool value)
    {
        available = value;
        emit canPickColorChanged();
    }
    // The user picks `color` (or cancels with nothing) in the oldest open picker.
    void answer(std::optional<QColor> color)
    {
        if (!pending.isEmpty())
            pending.takeFirst()(color);
    }

    bool available = true;
    QList<std::function<void(std::optional<QColor>)>> pending;
    int screenshots = 0;
};

} // namespace testing_support
