#pragma once

#include "DiskScanOutcome.h"
#include "DiskScanProgress.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>
#include <stop_token>

namespace pellandrine {

// Walks one folder and returns its size tree: every regular file below it, summed into its
// folders, with each folder's entries smaller than `minItemSize` folded into one "Smaller items"
// node. Its totals are what `du -s -B1` gives less the folders' own blocks: symbolic links are
// never followed, but the blocks a link itself takes join its folder's smaller items (they count
// no file); sockets, FIFOs and devices are ignored; other mounted file systems, the system list and
// `excluded` folders are left out; a file or link with several hard links is counted once. Folders that cannot be listed are recorded and show as
// empty nodes. Whenever a thread is idle, the next folder still to walk, at any depth, is handed to
// it (a deep, narrow tree too: a folder's subfolders are listed before its files are examined);
// results keep listing order.
class DiskScanner {
public:
    using ProgressCallback = std::function<void(const DiskScanProgress&)>;

    // Absolute folder paths that are not walked, compared exactly (no prefix, no trailing slash).
    QSet<QString> excluded;
    // Children strictly smaller than this are folded into their folder's smallItems node.
    qint64 minItemSize = 0;

    // Never walked, whatever the caller passes: the kernel's and the runtime's virtual folders.
    [[nodiscard]] static const QSet<QString>& systemPaths();

    // Scans `root` (followed if it is a link itself). `progress` is called from the scan's threads,
    // possibly several at once, every 500 files and once at the end; it is never called when the
    // root cannot be read. A stop request ends the scan with `cancelled` and no tree. Blocks the
    // calling thread until the scan ends.
    [[nodiscard]] DiskScanOutcome scan(const QString& root, const ProgressCallback& progress = {},
                                       std::stop_token stop = {}) const;
};

} // namespace pellandrine
