#pragma once

#include <QtCore/QtGlobal>

namespace pellandrine {

// Running totals of a scan: regular files counted so far and their allocated bytes.
struct DiskScanProgress {
    qint64 files = 0;
    qint64 bytes = 0;

    friend bool operator==(const DiskScanProgress&, const DiskScanProgress&) = default;
};

} // namespace pellandrine
