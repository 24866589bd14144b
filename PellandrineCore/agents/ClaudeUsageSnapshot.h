#pragma once

#include "UsageBlock.h"
#include "UsageTotal.h"

#include <optional>

namespace pellandrine {

// What one token-usage scan found: today's use since local midnight and the running block, if any.
// A new snapshot (zero, no block) is what is shown before the first scan.
struct ClaudeUsageSnapshot {
    UsageTotal today;
    std::optional<UsageBlock> block;

    friend bool operator==(const ClaudeUsageSnapshot&, const ClaudeUsageSnapshot&) = default;
};

} // namespace pellandrine
