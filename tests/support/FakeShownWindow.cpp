/*
 * Claims to be visible at all times; ordering it changes nothing.
 */
#include "FakeShownWindow.h"

namespace testing_support {

bool FakeShownWindow::isVisible() const
{
    return true;
}

void FakeShownWindow::orderFront(bool)
{
}

void FakeShownWindow::orderOut()
{
}

} // namespace testing_support
