#pragma once

#include "DiskScanResult.h"

#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// What a scan ends with: the result, or why there is none. A cancelled scan has no partial tree.
struct DiskScanOutcome {
    std::optional<DiskScanResult> result;
    bool cancelled = false;
    // Why the root could not be read ("Cannot read /x: Permission denied"); empty otherwise.
    QString error;
};

} // namespace pellandrine
