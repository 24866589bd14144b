/*
 * Turns two agent counts into one symbol and an optional number; zero or less falls through, so
 * forCounts(0, 3) gives the sparkles with 3.
 */
#include "MenuBarLabel.h"

namespace pellandrine {

MenuBarLabel MenuBarLabel::forCounts(qint64 needsInput, qint64 working)
{
    if (needsInput >= 1)
        return {QStringLiteral("hand.raised.fill"), needsInput};
    if (working >= 1)
        return {QStringLiteral("sparkles"), working};
    return {QStringLiteral("dock.rectangle"), std::nullopt};
}

QString MenuBarLabel::countText() const
{
    return count ? QString::number(*count) : QString();
}

} // namespace pellandrine
