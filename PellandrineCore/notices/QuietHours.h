#pragma once

#include <QtCore/QtGlobal>

namespace pellandrine {

// The hours of the day (0 to 23) in which Buddy keeps quiet: from startHour, up to but not
// including endHour, across midnight when startHour is the later one. The hours come from the
// settings as stored, unclamped.
struct QuietHours {
    qint64 startHour = 0;
    qint64 endHour = 0;

    bool operator==(const QuietHours&) const = default;
};

} // namespace pellandrine
