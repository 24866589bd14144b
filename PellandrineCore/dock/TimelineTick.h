#pragma once

#include <QtCore/QDateTime>

namespace pellandrine {

// What a live tile is handed at each entry of its schedule: the moment it is drawn for.
struct TimelineTick {
    QDateTime date;

    friend bool operator==(const TimelineTick&, const TimelineTick&) = default;
};

} // namespace pellandrine
