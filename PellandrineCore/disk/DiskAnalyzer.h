#pragma once

#include "DiskFinding.h"
#include "DiskItem.h"
#include "SimulatorRuntime.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace pellandrine {

// Turns a scanned size tree into cleanup findings with fixed rules, run in a fixed order:
// developer caches, app caches, old simulator runtimes, the Trash, stale build folders, old
// installers, old screenshots, duplicates, large old files. (Archived builds are the other
// desktop's developer tools' alone: that rule has no folder to look at here and does not run.) Each rule claims the
// items it proposes, and no later rule proposes anything at or below a claimed path, so no byte
// is counted twice. Reads the tree, checks that marker files exist and reads the contents of
// duplicate candidates; changes nothing.
class DiskAnalyzer {
public:
    double staleProjectDays = 60;
    double installerDays = 30;
    qint64 largeFileBytes = 1000000000;
    double largeFileDays = 90;
    qint64 duplicateMinBytes = 100000000;
    qint64 hashWindow = 1048576;
    double runtimeDays = 180;
    double screenshotDays = 30;

    // The findings in run order; rules that found nothing are left out. `now` is the moment
    // ages are measured from.
    [[nodiscard]] QList<DiskFinding> analyze(const DiskItemPtr& root, const QString& home,
                                             const QList<SimulatorRuntime>& runtimes, const QDateTime& now) const;

    // Build-folder names and the file that must lie beside each for it to be a project's output.
    [[nodiscard]] static const QList<std::pair<QString, QString>>& buildFolderMarkers();
    // The node of the tree at `path`, following names from the root; none when the path is not
    // below the root or was folded away.
    [[nodiscard]] static DiskItemPtr findItem(const DiskItemPtr& root, const QString& path);
};

} // namespace pellandrine
