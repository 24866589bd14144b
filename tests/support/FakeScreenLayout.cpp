/*
 * Hands out the screens and pointer position a test sets, counting the pointer reads.
 */
#include "FakeScreenLayout.h"

namespace testing_support {

QList<pellandrine::ScreenArea> FakeScreenLayout::screens() const
{
    return areas;
}

QPointF FakeScreenLayout::pointer() const
{
    ++pointerReads;
    return pointerAt;
}

} // namespace testing_support
