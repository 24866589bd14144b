/*
 * Holds what the user browses, picks and ticks, and carries out the move to the trash. The ticks
 * are a set of paths, m_selection; groups, totals and check box states are worked out from it and
 * m_findings on each call, so they cannot drift apart. trashSelection() hands items to m_disk, and
 * the report that comes back passes through applyTrashReport(), which takes the moved paths out of
 * selection, findings and tree, rewrites the texts and measures the trash again. The overloads
 * taking strings and the row builders offer the same state as plain values and maps.
 */
#include "DiskDoctor.h"

#include "DiskCleaner.h"

#include "buddy/Buddy.h"
#include "platform/BackgroundWork.h"
#include "platform/FileReveal.h"
#include "platform/Scheduler.h"

#include <PellandrineCore/disk/CleanupTarget.h>
#include <PellandrineCore/disk/DiskTrashText.h>
#include <PellandrineCore/disk/FindingRule.h>
#include <PellandrineCore/store/PathName.h>

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>

#include <algorithm>

namespace quorvelle {

using pellandrine::CleanupItem;
using pellandrine::DiskFinding;
using pellandrine::DiskItem;
using pellandrine::DiskItemPtr;

namespace disk_doctor_detail {

// Compared by id, so an item still matches itself when a move has rebuilt the tree with new
// objects. Two nulls are the same, which makes picking nothing twice a no-op.
bool sameItem(const DiskItemPtr& a, const DiskItemPtr& b)
{
    if (!a || !b)
        return !a && !b;
    return a->id == b->id;
}

} // namespace disk_doctor_detail

// Navigation, selection and the move.

QList<pellandrine::DiskSelection::Group> DiskDoctor::groups() const
{
    return pellandrine::DiskSelection::groups(m_findings);
}

QList<CleanupItem> DiskDoctor::selectedItems() const
{
    return pellandrine::DiskSelection::selectedItems(m_findings, m_selection);
}

qint64 DiskDoctor::selectedBytes() const
{
    return pellandrine::DiskAdvice::totalBytes(selectedItems());
}

// The check boxes over several items.

namespace disk_doctor_detail {

// An empty state means that some of the items are ticked and some not, hence the partial mark.
int checkState(const std::optional<bool>& state)
{
    if (!state)
        return Qt::PartiallyChecked;
    return *state ? Qt::Checked : Qt::Unchecked;
}

// The raw value under "group" is the string that isGroupSelected() and toggleGroup() turn back
// into a group.
QVariantMap groupFields(pellandrine::FindingGroup group)
{
    return {{QStringLiteral("group"), group.rawValue()},
            {QStringLiteral("title"), group.title()},
            {QStringLiteral("symbol"), group.symbol()}};
}

} // namespace disk_doctor_detail

std::optional<bool> DiskDoctor::isGroupSelected(pellandrine::FindingGroup group) const
{
    using pellandrine::DiskSelection::movableItems;
    return pellandrine::DiskSelection::state(pellandrine::DiskSelection::paths(movableItems(m_findings, group)),
                                             m_selection);
}

// Works on the same movable paths as isGroupSelected(), so the box and its click agree on which
// items the group has.
void DiskDoctor::toggleGroup(pellandrine::FindingGroup group)
{
    using pellandrine::DiskSelection::movableItems;
    setSelection(pellandrine::DiskSelection::toggled(
        pellandrine::DiskSelection::paths(movableItems(m_findings, group)), m_selection));
}

std::optional<bool> DiskDoctor::isAllSelected(const QList<CleanupItem>& items) const
{
    return pellandrine::DiskSelection::state(pellandrine::DiskSelection::paths(items), m_selection);
}

void DiskDoctor::toggleAll(const QList<CleanupItem>& items)
{
    setSelection(pellandrine::DiskSelection::toggled(pellandrine::DiskSelection::paths(items), m_selection));
}

int DiskDoctor::isGroupSelected(const QString& group) const
{
    const auto known = pellandrine::FindingGroup::fromRawValue(group);
    // An unknown group is passed as false, since an empty state would show it as partly ticked.
    return disk_doctor_detail::checkState(known ? isGroupSelected(*known) : std::optional<bool>(false));
}

void DiskDoctor::toggleGroup(const QString& group)
{
    if (const auto known = pellandrine::FindingGroup::fromRawValue(group))
        toggleGroup(*known);
}

int DiskDoctor::isAllSelected(const QStringList& paths) const
{
    return disk_doctor_detail::checkState(pellandrine::DiskSelection::state(paths, m_selection));
}

void DiskDoctor::toggleAll(const QStringList& paths)
{
    setSelection(pellandrine::DiskSelection::toggled(paths, m_selection));
}

// The bytes are those of all the group's findings, ticked or not: findings of 300 and 200 bytes
// give 500 even with nothing selected. reviewRows() counts the selected bytes instead.
QVariantList DiskDoctor::groupRows() const
{
    QVariantList rows;
    for (const pellandrine::DiskSelection::Group& group : groups()) {
        QVariantMap row = disk_doctor_detail::groupFields(group.first);
        qint64 bytes = 0;
        QVariantList findings;
        for (const DiskFinding& finding : group.second) {
            bytes += finding.bytes();
            findings.append(QVariantMap{{QStringLiteral("id"), finding.id()},
                                        {QStringLiteral("title"), finding.rule.title()}});
        }
        row.insert(QStringLiteral("bytes"), bytes);
        row.insert(QStringLiteral("findings"), findings);
        rows.append(row);
    }
    return rows;
}

QVariantList DiskDoctor::reviewRows() const
{
    QVariantList rows;
    for (const auto& [group, bytes] : pellandrine::DiskSelection::selectedBytesByGroup(m_findings, m_selection)) {
        QVariantMap row = disk_doctor_detail::groupFields(group);
        row.insert(QStringLiteral("bytes"), bytes);
        rows.append(row);
    }
    return rows;
}

bool DiskDoctor::selectsOwnFiles() const
{
    return pellandrine::DiskSelection::selectsOwnFiles(m_findings, m_selection);
}

// Not the plain opposite of isTrashing(): without m_disk both are false.
bool DiskDoctor::canTrash() const
{
    return m_disk && !m_disk->isTrashing();
}

bool DiskDoctor::isTrashing() const
{
    return m_disk && m_disk->isTrashing();
}

// An empty map means that there is no report to show.
QVariantMap DiskDoctor::reportCard() const
{
    if (!m_report)
        return {};
    return {{QStringLiteral("moved"), !m_report->moved.isEmpty()},
            {QStringLiteral("title"), pellandrine::DiskTrashText::cardTitle(*m_report)},
            {QStringLiteral("message"), pellandrine::DiskTrashText::cardMessage(*m_report)},
            {QStringLiteral("stayed"), pellandrine::DiskTrashText::cardStayed(*m_report)}};
}

// Enters a folder or package that has children and picks it as well; a file or an empty folder is
// just picked.
void DiskDoctor::open(const DiskItemPtr& item)
{
    if (!item)
        return;
    const bool isFolder = item->kind == DiskItem::Kind::folder || item->kind == DiskItem::Kind::package;
    // The last test keeps the folder already shown from being added to the path a second time.
    if (isFolder && !item->children.empty() && (m_path.isEmpty() || m_path.last()->id != item->id)) {
        QList<DiskItemPtr> path = m_path;
        path.append(item);
        setPath(path);
    }
    pick(item);
}

void DiskDoctor::pick(const DiskItemPtr& item)
{
    // Question and answer belong to the picked item: picking the same one again keeps them,
    // another one clears them below.
    if (disk_doctor_detail::sameItem(m_picked, item))
        return;
    ++m_pickCount;
    setPicked(item);
    setAnswer(std::nullopt);
    setQuestion(QString());
}

// Cuts the path after the given step: with four steps, index 1 keeps the first two. An index
// outside the path is ignored, and the picked item stays.
void DiskDoctor::goBack(int index)
{
    if (index < 0 || index >= m_path.size())
        return;
    setPath(m_path.first(index + 1));
}

void DiskDoctor::toggle(const QString& path)
{
    QSet<QString> selection = m_selection;
    // remove() returns false when the path was not in the set, and that is the case where it has
    // to be added.
    if (!selection.remove(path))
        selection.insert(path);
    setSelection(selection);
}

void DiskDoctor::openTrash()
{
    // The trash address needs a file manager that understands it. If opening it fails, the folder
    // where the desktop trash keeps its files is opened instead.
    if (m_services.openURL(QUrl(QStringLiteral("trash:///"))))
        return;
    (void)m_services.openURL(QUrl::fromLocalFile(m_services.dataHome + QStringLiteral("/Trash/files")));
}

void DiskDoctor::trashSelection(const QList<CleanupItem>& items)
{
    // One move at a time: a request during a running one is dropped, not queued.
    if (!m_disk || items.isEmpty() || m_disk->isTrashing())
        return;
    m_disk->trashItems(items, this, [this](const pellandrine::DiskAdvice::TrashReport& report) {
        QSet<QString> moved;
        for (const CleanupItem& item : report.moved)
            moved.insert(item.url);
        // The report is shown on the simple screen, so the details are closed first and the window
        // is told to resize.
        if (m_showsDetails) {
            setShowsDetails(false);
            onDetailsChange(false);
        }
        applyTrashReport(report, moved);
        if (moved.isEmpty())
            return;
        m_services.scheduler.after(celebrateDelay, this, [this] {
            // Checked when the delay is over, not when it starts, as Buddy may be gone by then.
            if (!m_buddy)
                return;
            m_buddy->keepLively(livelySeconds);
            m_buddy->fire(QStringLiteral("celebrate"));
        });
    });
}

// The report is set even if nothing moved, so that it can say what stayed. Items that stayed keep
// their ticks, since just the moved paths are subtracted.
void DiskDoctor::applyTrashReport(const pellandrine::DiskAdvice::TrashReport& report, const QSet<QString>& movedPaths)
{
    setReviewing(false);
    setReport(report);
    setSelection(QSet<QString>(m_selection).subtract(movedPaths));
    setFindings(pellandrine::DiskSelection::withoutMoved(m_findings, movedPaths));
    if (report.moved.isEmpty())
        return;
    // Adds up over the moves since the scan: 300 and then 200 bytes make 500. The change also
    // makes summarizeScan() drop a headline asked for before this move.
    m_movedBytes += pellandrine::DiskAdvice::totalBytes(report.moved);
    // Tree first, then texts, because the summary is written from m_root.
    updateTreeAfterMove(movedPaths);
    updateTextsAfterMove();
    onFreeableLeft(freeableBytes());
    measureTrash(m_generation);
}

void DiskDoctor::updateTreeAfterMove(const QSet<QString>& movedPaths)
{
    // The details' chart and lists would go on showing the moved folders at their old size, beside
    // the sentence that they went.
    const DiskItemPtr root = pellandrine::DiskSelection::withoutMoved(m_root, movedPaths);
    // The same pointer back means that nothing in the tree was moved, so path and picked item stay
    // valid.
    if (!root || root == m_root)
        return;
    QList<DiskItemPtr> path;
    // The path is rebuilt from the new tree up to the first step that is gone. With Home, A, B, C
    // and B moved, it ends at A, although C was a step too.
    for (const DiskItemPtr& step : std::as_const(m_path)) {
        const DiskItemPtr kept = pellandrine::DiskSelection::find(root, step->id);
        if (!kept)
            break;
        path.append(kept);
    }
    if (path.isEmpty())
        path.append(root);
    const DiskItemPtr picked = m_picked ? pellandrine::DiskSelection::find(root, m_picked->id) : nullptr;
    setRoot(root);
    setPath(path);
    if (!picked && m_picked) {
        // Goes through pick() so that the question and answer about the vanished item are cleared
        // too.
        pick(nullptr);
        return;
    }
    // Set directly, because pick() would see the same id and return, leaving the old object with
    // its old size.
    setPicked(picked);
}

void DiskDoctor::updateTextsAfterMove()
{
    if (!m_root)
        return;
    // The scan's summary and the model's sentence speak of what was there before the move; next to
    // the lowered figure they would contradict it.
    setSummary(pellandrine::DiskAdvice::summaryAfterMove(*m_root, m_findings, m_movedBytes));
    setHeadline(pellandrine::DiskAdvice::headline(m_findings));
    setSummaryIsAI(false);
}

// What was moved now lies in the trash, so the size the scan gave the trash finding is out of
// date. The folder is measured on the pool and the finding corrected when the figure arrives;
// without such a finding there is nothing to correct.
void DiskDoctor::measureTrash(int generation)
{
    const auto trash = std::find_if(m_findings.cbegin(), m_findings.cend(), [](const DiskFinding& finding) {
        return finding.rule == pellandrine::FindingRule::trash && !finding.items.isEmpty();
    });
    if (trash == m_findings.cend())
        return;
    const QString path = trash->items.first().url;
    BackgroundWork::run(
        this, m_pool.get(), [path] { return pellandrine::CleanupTarget::allocatedSize(path); },
        [this, generation, path](qint64 bytes) {
            // A figure for an earlier scan is dropped, and one below 1 byte does not replace the
            // known size.
            if (generation != m_generation || bytes < 1)
                return;
            QList<DiskFinding> findings = m_findings;
            bool changed = false;
            // The findings may have changed during the measuring, so the trash is looked up again
            // by rule and path. An equal size changes nothing and spares the update.
            for (DiskFinding& finding : findings) {
                if (finding.rule != pellandrine::FindingRule::trash || finding.items.isEmpty()
                    || finding.items.first().url != path || finding.items.first().bytes == bytes)
                    continue;
                finding.items.first().bytes = bytes;
                changed = true;
            }
            if (!changed)
                return;
            setFindings(findings);
            // Summary and headline are written from the findings and would otherwise keep the old
            // trash size.
            updateTextsAfterMove();
        });
}

void DiskDoctor::dismissReport()
{
    setReport(std::nullopt);
}

void DiskDoctor::reveal(const QString& path)
{
    if (!m_services.reveal || path.isEmpty())
        return;
    // The answer may come after this object is gone, hence the guarded pointer. Success is silent;
    // a failure shows a toast that names the folder, so the user can still find the item.
    m_services.reveal->reveal(path, [self = QPointer(this), path](bool shown) {
        if (shown || !self || !self->m_services.showToast)
            return;
        self->m_services.showToast(
            QStringLiteral("Nothing can show ") + pellandrine::shownName(QFileInfo(path).fileName()),
            QStringLiteral("No file manager answered and no application opens folders. It is in ")
                + pellandrine::shownName(QFileInfo(path).absolutePath())
                + QStringLiteral("; install a file manager to see it there."),
            QStringLiteral("exclamationmark.triangle.fill"));
    });
}

} // namespace quorvelle
