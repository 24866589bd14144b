/*
 * Keeps colour requests open until the test answers them, and merely counts screenshots.
 */
#include "FakeScreenTools.h"

#include <utility>

namespace testing_support {

bool FakeScreenTools::canPickColor() const
{
    return available;
}

void FakeScreenTools::pickColor(std::function<void(std::optional<QColor>)> done)
{
    pending.append(std::move(done));
}

void FakeScreenTools::takeScreenshot()
{
    ++screenshots;
}

void FakeScreenTools::setAvailable(bool value)
{
    // The signal goes out even when the value stays the same.
    available = value;
    emit canPickColorChanged();
}

void FakeScreenTools::answer(std::optional<QColor> color)
{
    // Taken off first, so the callback may open another picker.
    if (!pending.isEmpty())
        pending.takeFirst()(color);
}

} // namespace testing_support
