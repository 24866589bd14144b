#pragma once

#include "CleanupItem.h"
#include "DiskItem.h"
#include "DiskFinding.h"
#include "FindingGroup.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pellandrine {

// How Disk Doctor's findings are grouped, chosen and cut down after a move. A selection is a set of
// item paths; a path that matches no item of a finding that may be moved has no effect.
namespace DiskSelection {

using Group = QPair<FindingGroup, QList<DiskFinding>>;

// Each group in presentation order with its findings in list order; empty groups and findings of
// a rule without a group are left out.
[[nodiscard]] QList<Group> groups(const QList<DiskFinding>& findings);
// The paths chosen after a scan: every item of a finding whose rule is safe and may be moved.
[[nodiscard]] QSet<QString> defaultSelection(const QList<DiskFinding>& findings);
// The selected items of the findings that may be moved, finding by finding, in item order.
[[nodiscard]] QList<CleanupItem> selectedItems(const QList<DiskFinding>& findings, const QSet<QString>& selection);
// The findings without the moved paths; a finding left with no item goes.
[[nodiscard]] QList<DiskFinding> withoutMoved(const QList<DiskFinding>& findings, const QSet<QString>& moved);
// The scanned tree without the moved paths and what lies below them: every folder on the way down
// to one loses its bytes and files, and its children stay largest first. What no moved path
// touches is shared with `root`; `root` itself when nothing in it moved, none when it moved whole.
[[nodiscard]] DiskItemPtr withoutMoved(const DiskItemPtr& root, const QSet<QString>& moved);
// The node of `tree` with the id `id`, found down the path its id names; none when it is not there.
[[nodiscard]] DiskItemPtr find(const DiskItemPtr& tree, const QString& id);
// The items of the group's findings that may be moved, finding by finding: what the group's check
// box selects. Empty for the Trash's group, whose items never move.
[[nodiscard]] QList<CleanupItem> movableItems(const QList<DiskFinding>& findings, FindingGroup group);
// Whether all the paths are selected (true), none (false; also when there are no paths) or only
// some (none): the three looks of a check box over several items.
[[nodiscard]] std::optional<bool> state(const QStringList& paths, const QSet<QString>& selection);
// The selection after pressing such a check box: all the paths leave it when all were in it,
// otherwise all join it.
[[nodiscard]] QSet<QString> toggled(const QStringList& paths, const QSet<QString>& selection);
[[nodiscard]] QStringList paths(const QList<CleanupItem>& items);
// The selected bytes per group, in group order, for the groups holding a selected item that may
// be moved; the Trash's group never counts.
[[nodiscard]] QList<QPair<FindingGroup, qint64>> selectedBytesByGroup(const QList<DiskFinding>& findings,
                                                                     const QSet<QString>& selection);
// Whether a selected item that may be moved belongs to a finding whose rule is not safe: files the
// user made, not ones an app or a tool makes again.
[[nodiscard]] bool selectsOwnFiles(const QList<DiskFinding>& findings, const QSet<QString>& selection);
// The items whose bytes make up DiskAdvice::freeableBytes of the same findings.
[[nodiscard]] QList<CleanupItem> freeableItems(const QList<DiskFinding>& findings);

} // namespace DiskSelection

} // namespace pellandrine
