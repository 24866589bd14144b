#pragma once

#include <QtCore/QDateTime>

namespace pellandrine {

// The running 5-hour usage block.
struct UsageBlock {
    // The start of the local clock hour of the block's first reply.
    QDateTime start;
    // start + 5 hours.
    QDateTime end;
    // Sums over the replies from `start` up to the scan's time.
    qint64 tokens = 0;
    qint64 replies = 0;

    friend bool operator==(const UsageBlock&, const UsageBlock&) = default;
};

} // namespace pellandrine
