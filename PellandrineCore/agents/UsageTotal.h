#pragma once

#include <QtCore/QtGlobal>

namespace pellandrine {

// Tokens and replies summed over a span of time.
struct UsageTotal {
    qint64 tokens = 0;
    qint64 replies = 0;

    friend bool operator==(const UsageTotal&, const UsageTotal&) = default;
};

} // namespace pellandrine
