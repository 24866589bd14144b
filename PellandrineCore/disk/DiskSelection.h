#pragma once

#include "CleanupItem.h"
#include "DiskFinding.h"
#include "FindingGroup.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QString>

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
// The items whose bytes make up DiskAdvice::freeableBytes of the same findings.
[[nodiscard]] QList<CleanupItem> freeableItems(const QList<DiskFinding>& findings);

} // namespace DiskSelection

} // namespace pellandrine
