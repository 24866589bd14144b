#pragma once

#include "DiskItem.h"

#include <QtCore/QStringList>

namespace pellandrine {

// A finished scan: the size tree and the folders below the root that could not be listed, in the
// order they failed.
struct DiskScanResult {
    DiskItemPtr root;
    QStringList skipped;
};

} // namespace pellandrine
