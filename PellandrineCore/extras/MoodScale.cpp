/*
 * Looks up the face and the name of a mood level in one fixed table whose row number is the level,
 * and screens stored numbers so that only a valid row gets through.
 */
#include "MoodScale.h"

namespace pellandrine::MoodScale {

namespace {

struct MoodScaleLevel {
    const char16_t* face;
    const char16_t* name;
};

constexpr MoodScaleLevel kMoodScaleLevels[kLevels] = {
    {u"\U0001F61E", u"Awful"},
    {u"\U0001F615", u"Low"},
    {u"\U0001F610", u"Okay"},
    {u"\U0001F642", u"Good"},
    {u"\U0001F604", u"Great"},
};

} // namespace

std::optional<int> checkIn(std::optional<qint64> stored)
{
    // The range is tested on the 64-bit value, before the cast to int could cut a huge number down
    // to one that looks valid.
    if (!stored || *stored < 0 || *stored >= kLevels)
        return std::nullopt;
    return int(*stored);
}

QString face(int level)
{
    return level >= 0 && level < kLevels ? QString::fromUtf16(kMoodScaleLevels[level].face) : QString();
}

QString name(int level)
{
    return level >= 0 && level < kLevels ? QString::fromUtf16(kMoodScaleLevels[level].name) : QString();
}

} // namespace pellandrine::MoodScale
