/*
 * Turns a scan's findings and folder tree into what can be chosen, and cuts both down after a
 * move. Items are tied to a selection or a set of moved paths by their path text alone, so the
 * functions keep no state and return new values instead of changing their arguments. A selection
 * usually starts in defaultSelection, changes through toggled, and is narrowed by selectedItems,
 * which drops paths of findings that may not be moved. The byte totals and the own-files check
 * both build on that narrowed list.
 */
#include "DiskSelection.h"

#include "CleanupRisk.h"
#include "FindingRule.h"

#include <algorithm>

namespace pellandrine {

// The outer loop runs over the groups, so their order comes from allCases and not from the
// findings. A rule without a group equals none of them and drops out.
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
        // Both conditions are needed: a safe rule may still forbid moving its items, and a movable
        // one may hold files that nothing recreates.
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
        // Starts with no items and refills them in their old order, so the rule and the reason
        // survive the cut.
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

namespace {

// `path` with the slash its descendants' paths go on with.
QString diskSelectionFolderPrefix(const QString& path)
{
    // The slash keeps siblings apart: "/a/b" becomes "/a/b/", which "/a/bc" does not start with.
    // The root "/" already ends in one and stays as it is.
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

bool diskSelectionHoldsAny(const DiskItem& folder, const QSet<QString>& paths)
{
    const QString prefix = diskSelectionFolderPrefix(folder.url);
    return std::any_of(paths.cbegin(), paths.cend(), [&prefix](const QString& path) { return path.startsWith(prefix); });
}

} // namespace

// Rebuilds only the folders on the way to a moved path, depth first, and leaves the nodes of the
// old tree unchanged, so other holders of it still see the former sizes.
DiskItemPtr DiskSelection::withoutMoved(const DiskItemPtr& root, const QSet<QString>& moved)
{
    if (!root)
        return root;
    // The fold of a folder's small entries carries the folder's path but is not the folder.
    if (root->kind != DiskItem::Kind::smallItems && moved.contains(root->url))
        return nullptr;
    // Returning the same pointer is what tells the caller that nothing below changed. A fold is
    // never opened, so a moved path that was folded into it does not alter its size.
    if (root->kind == DiskItem::Kind::smallItems || root->children.empty() || !diskSelectionHoldsAny(*root, moved))
        return root;
    std::vector<DiskItemPtr> children;
    children.reserve(root->children.size());
    qint64 size = root->size;
    qint64 length = root->length;
    qint64 files = root->fileCount;
    bool changed = false;
    for (const DiskItemPtr& child : root->children) {
        const DiskItemPtr kept = withoutMoved(child, moved);
        // Compares pointers, not contents: a different one means the child was rebuilt, a null one
        // that it moved whole.
        if (kept != child) {
            changed = true;
            // Takes off only what the child lost. A folder of 100 whose child shrinks from 60 to
            // 20 becomes 100 - (60 - 20) = 60; had the child moved whole, it would become 40.
            size -= child->size - (kept ? kept->size : 0);
            length -= child->length - (kept ? kept->length : 0);
            files -= child->fileCount - (kept ? kept->fileCount : 0);
        }
        if (kept)
            children.push_back(kept);
    }
    if (!changed)
        return root;
    // A shrunken child may now be smaller than its siblings: 60, 30, 10 with the first cut to 20
    // becomes 30, 20, 10. Equal sizes keep their order.
    std::stable_sort(children.begin(), children.end(),
                     [](const DiskItemPtr& a, const DiskItemPtr& b) { return a->size > b->size; });
    return std::make_shared<DiskItem>(root->url, root->kind, std::max<qint64>(0, size), std::max<qint64>(0, files),
                                      root->modified, root->accessed, std::move(children), root->exactPath,
                                      std::max<qint64>(0, length));
}

// Walks down one level per round without backtracking, following the first child that has the id
// or whose path leads to it. When no child fits, the node becomes null, which ends the loop and is
// returned.
DiskItemPtr DiskSelection::find(const DiskItemPtr& tree, const QString& id)
{
    DiskItemPtr node = tree;
    while (node && node->id != id) {
        if (!id.startsWith(diskSelectionFolderPrefix(node->url)))
            return nullptr;
        DiskItemPtr next;
        for (const DiskItemPtr& child : node->children) {
            // The fold's id lies below its folder's path too.
            if (child->id == id || (child->kind != DiskItem::Kind::smallItems
                                    && id.startsWith(diskSelectionFolderPrefix(child->url)))) {
                next = child;
                break;
            }
        }
        node = next;
    }
    return node;
}

QList<CleanupItem> DiskSelection::freeableItems(const QList<DiskFinding>& findings)
{
    QList<CleanupItem> result;
    for (const DiskFinding& finding : findings) {
        // Picks by rule and does not ask allowsTrash, so this list can differ from what
        // movableItems gives.
        if (finding.rule == FindingRule::largeOldFiles || finding.rule == FindingRule::oldSimulatorRuntimes
            || finding.rule == FindingRule::trash)
            continue;
        result.append(finding.items);
    }
    return result;
}

QList<CleanupItem> DiskSelection::movableItems(const QList<DiskFinding>& findings, FindingGroup group)
{
    QList<CleanupItem> result;
    for (const DiskFinding& finding : findings) {
        // The rule's group is optional and must be tested before it is read.
        const auto own = finding.rule.group();
        if (own && FindingGroup::Value(*own) == FindingGroup::Value(group) && finding.rule.allowsTrash())
            result.append(finding.items);
    }
    return result;
}

std::optional<bool> DiskSelection::state(const QStringList& paths, const QSet<QString>& selection)
{
    qsizetype chosen = 0;
    for (const QString& path : paths) {
        if (selection.contains(path))
            ++chosen;
    }
    // Must come before the comparison with the size: with no paths both numbers are 0, and the
    // answer has to be false, not true.
    if (chosen == 0)
        return false;
    if (chosen == paths.size())
        return true;
    return std::nullopt;
}

QSet<QString> DiskSelection::toggled(const QStringList& paths, const QSet<QString>& selection)
{
    QSet<QString> result = selection;
    // A partly selected list yields no value, which is not equal to true, so it is filled up
    // first: with 2 of 3 chosen, one press selects all 3 and the next removes them.
    if (state(paths, selection) == true) {
        for (const QString& path : paths)
            result.remove(path);
    } else {
        for (const QString& path : paths)
            result.insert(path);
    }
    return result;
}

QStringList DiskSelection::paths(const QList<CleanupItem>& items)
{
    QStringList result;
    result.reserve(items.size());
    for (const CleanupItem& item : items)
        result.append(item.url);
    return result;
}

QList<QPair<FindingGroup, qint64>> DiskSelection::selectedBytesByGroup(const QList<DiskFinding>& findings,
                                                                      const QSet<QString>& selection)
{
    // Goes through selectedItems so that a selected path found only in findings that may not be
    // moved adds no bytes.
    QSet<QString> selected;
    for (const CleanupItem& item : selectedItems(findings, selection))
        selected.insert(item.url);
    QList<QPair<FindingGroup, qint64>> result;
    for (const Group& group : groups(findings)) {
        if (group.first == FindingGroup::trash)
            continue;
        qint64 bytes = 0;
        // Kept apart from the sum so that a group whose selected items take 0 bytes is still
        // listed.
        bool any = false;
        for (const DiskFinding& finding : group.second) {
            for (const CleanupItem& item : finding.items) {
                if (selected.contains(item.url)) {
                    bytes += item.bytes;
                    any = true;
                }
            }
        }
        if (any)
            result.append({group.first, bytes});
    }
    return result;
}

bool DiskSelection::selectsOwnFiles(const QList<DiskFinding>& findings, const QSet<QString>& selection)
{
    QSet<QString> selected;
    for (const CleanupItem& item : selectedItems(findings, selection))
        selected.insert(item.url);
    for (const DiskFinding& finding : findings) {
        // Findings with a safe rule are passed over, so one selected item under any other risk is
        // enough for true.
        if (finding.rule.risk() == CleanupRisk::safe)
            continue;
        for (const CleanupItem& item : finding.items) {
            if (selected.contains(item.url))
                return true;
        }
    }
    return false;
}

} // namespace pellandrine
