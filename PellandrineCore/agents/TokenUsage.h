#pragma once

#include <QtCore/QDateTime>

namespace pellandrine {

// One counted assistant reply of Claude Code.
struct TokenUsage {
    // The reply's log timestamp.
    QDateTime date;
    // Input + output + cache-creation tokens; never negative.
    qint64 tokens = 0;

    friend bool operator==(const TokenUsage&, const TokenUsage&) = default;
};

} // namespace pellandrine
