#include "DiskSelection.h"

#include "FindingRule.h"

namespace pellandrine {

QList<DiskSelection::Group> DiskSelection::groups(const QList<DiskFinding>& findings)
{
    QList<Group> result;
    for (const FindingGroup& group : FindingGroup::allCases()) {
        QList<DiskFinding> members;
        for (const DiskFinding& finding : findings) {
            if (finding.rule.group() == group)
                members.append(finding);
        }
        if (!members.isEmpty())
            result.append({group, members});
    }
    return result;
}

QSet<QString> DiskSelection::defaultSelection(const QList<DiskFinding>& findings)
{
    QSet<QString> result;
    for (const DiskFinding& finding : findings) {
        if (finding.rule.risk() != CleanupRisk::safe || !finding.rule.allowsTrash())
            continue;
        for (const CleanupItem& item : finding.items)
            result.insert(item.url);
    }
    return result;
}

QList<CleanupItem> DiskSelection::selectedItems(const QList<DiskFinding>& findings, const QSet<QString>& selection)
{
    QList<CleanupItem> result;
    for (const DiskFinding& finding : findings) {
        if (!finding.rule.allowsTrash())
            continue;
        for (const CleanupItem& item : finding.items) {
            if (selection.contains(item.url))
                result.append(item);
        }
    }
    return result;
}

QList<DiskFinding> DiskSelection::withoutMoved(const QList<DiskFinding>& findings, const QSet<QString>& moved)
{
    QList<DiskFinding> result;
    for (const DiskFinding& finding : findings) {
        DiskFinding kept{finding.rule, {}, finding.reason};
        for (const CleanupItem& item : finding.items) {
            if (!moved.contains(item.url))
                kept.items.append(item);
        }
        if (!kept.items.isEmpty())
            result.append(kept);
    }
    return result;
}

QList<CleanupItem> DiskSelection::freeableItems(const QList<DiskFinding>& findings)
{
    QList<CleanupItem> result;
    for (const DiskFinding& finding : findings) {
        if (finding.rule == FindingRule::largeOldFiles || finding.rule == FindingRule::oldSimulatorRuntimes
            || finding.rule == FindingRule::trash)
            continue;
        result.append(finding.items);
    }
    return result;
}

} // namespace pellandrine
