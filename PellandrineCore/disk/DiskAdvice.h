#pragma once

#include "CleanupItem.h"
#include "DiskFinding.h"
#include "DiskItem.h"
#include "HeldPath.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace pellandrine {

// Disk Doctor's rule-based voice and its one way of removing files: texts about a finished scan,
// the bytes it found to free, and the move of chosen items to the Trash behind a safety check.
// Everything but the move is a pure function of its arguments.
namespace DiskAdvice {

struct TrashReport {
    // Items that went to the Trash, and items that stayed, each in the order given.
    QList<CleanupItem> moved;
    QList<CleanupItem> failed;

    friend bool operator==(const TrashReport&, const TrashReport&) = default;
};

// Moves one item, reached through the folders held on its way, to the Trash; false when it could
// not.
using Move = std::function<bool(const HeldPath& item)>;

// "Mostly developer junk and duplicates.", or "Your computer looks tidy.".
[[nodiscard]] QString headline(const QList<DiskFinding>& findings);
[[nodiscard]] QString summary(const DiskItem& root, const QList<DiskFinding>& findings);
// After moves since the scan: what went to the Trash, then the summary of the findings that
// remain, so no figure of the scan before the move stands beside the figures after it.
[[nodiscard]] QString summaryAfterMove(const DiskItem& root, const QList<DiskFinding>& findings, qint64 movedBytes);
[[nodiscard]] QString explanation(const DiskFinding& finding);
// Whether the item the user picked is safe to delete, and why.
[[nodiscard]] QString answer(const DiskItem& item, const QList<DiskFinding>& findings, const QString& home,
                             const QDateTime& now);
// Bytes the findings can free: every finding but large old files, simulator runtimes and the Trash.
[[nodiscard]] qint64 freeableBytes(const QList<DiskFinding>& findings);
[[nodiscard]] qint64 totalBytes(const QList<CleanupItem>& items);

// False for "/", the home folder and its ancestors, the main folders of the home folder, and
// the system's folders; checked on the path as written and on its real path (its folder's links
// resolved), refused when either is.
[[nodiscard]] bool isSafeToTrash(const QString& path, const QString& home);

// Moves each item (or, for a contentsOnly item, each of its children but the kept ones) with
// `move`, one at a time; an item that is refused, gone, now a link or of another type than it
// was, or that does not move whole, is reported as failed. Each item is reached from the home
// folder (or "/" for one outside it) one folder at a time, never through a link, and moved from
// the folders so reached: a folder on its way swapped for a link fails the item, before or during
// the move. Blocks on the file system.
[[nodiscard]] TrashReport trash(const QList<CleanupItem>& items, const QString& home, const Move& move = {});
// Moves every child of the held folder `folder` names that is not named in `keeping`; the number
// of children that did not move, or none when the folder could not be opened as itself (missing,
// or now a link).
[[nodiscard]] std::optional<int> trashContents(HeldPath& folder, const QSet<QString>& keeping, const Move& move);
// The desktop's Trash (freedesktop.org; a per-volume .Trash-$uid on other file systems), renamed
// into from the held folder.
[[nodiscard]] bool moveToTrash(const HeldPath& item);

} // namespace DiskAdvice

} // namespace pellandrine
