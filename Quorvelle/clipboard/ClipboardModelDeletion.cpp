#include "ClipboardModel.h"

#include "ClipboardPreferences.h"
#include "platform/Clock.h"
#include "platform/Pasteboard.h"
#include "platform/Scheduler.h"

#include <PellandrineCore/clipboard/ClipCleanup.h>

#include <algorithm>
#include <utility>

namespace quorvelle {

using pellandrine::ClipboardLibrary;
using pellandrine::ClipCleanup;
using pellandrine::ClipItem;

// Deletion with its short undo window, the retention rule, and clearing the history.

void ClipboardModel::deleteItems(QList<ClipItem> items, bool undoable)
{
    if (items.isEmpty())
        return;
    QSet<QUuid> ids;
    for (const ClipItem& item : items)
        ids.insert(item.id);
    ClipboardLibrary library = m_library;
    library.items.removeIf([&ids](const ClipItem& item) { return ids.contains(item.id); });
    setLibrary(std::move(library));
    const QUuid wasCurrent = ids.contains(m_currentItemID) ? m_currentItemID : QUuid();
    if (!wasCurrent.isNull())
        setCurrentItemID({});
    if (ids.contains(m_focusedItemID))
        setFocusedItemID({});
    save();

    if (!undoable) {
        pruneImages(items);
        return;
    }
    // The window before this one closes now; its pictures stay while the new window's clips still
    // name them.
    closeUndoWindow(items);
    m_removedForUndo = items;
    m_undoCurrent = wasCurrent;
    m_undoChangeCount = m_pasteboard.changeCount();
    setUndoableCount(int(items.size()));
    m_undoOpen = true;
    const quint64 generation = ++m_undoGeneration;
    m_scheduler.after(kUndoWindow, this, [this, generation] {
        if (generation == m_undoGeneration && m_undoOpen)
            commitDelete();
    });
}

void ClipboardModel::deleteItems(QList<QUuid> ids, bool undoable)
{
    QList<ClipItem> items;
    for (const ClipItem& item : std::as_const(m_library.items))
        if (ids.contains(item.id))
            items.append(item);
    deleteItems(items, undoable);
}

void ClipboardModel::commitDelete()
{
    closeUndoWindow({});
}

void ClipboardModel::closeUndoWindow(const QList<ClipItem>& stillNamed)
{
    m_undoOpen = false;
    ++m_undoGeneration;
    const QList<ClipItem> closing = std::exchange(m_removedForUndo, {});
    m_undoCurrent = QUuid();
    pruneImages(closing, stillNamed);
    setUndoableCount(0);
}

void ClipboardModel::undoDelete()
{
    if (m_removedForUndo.isEmpty())
        return;
    ClipboardLibrary library = m_library;
    library.items.append(std::exchange(m_removedForUndo, {}));
    std::stable_sort(library.items.begin(), library.items.end(),
                     [](const ClipItem& a, const ClipItem& b) { return a.createdAt > b.createdAt; });
    setLibrary(std::move(library));
    // The mark says what the clipboard holds: it comes back only while nothing else was put there.
    const QUuid current = std::exchange(m_undoCurrent, QUuid());
    if (!current.isNull() && m_currentItemID.isNull() && m_pasteboard.changeCount() == m_undoChangeCount)
        setCurrentItemID(current);
    commitDelete();
    save();
}

void ClipboardModel::applyRetentionIfDue()
{
    const QDateTime now = m_clock.now();
    if (m_lastExpiryCheck && m_lastExpiryCheck->secsTo(now) <= kRetentionInterval)
        return;
    m_lastExpiryCheck = now;
    const qint64 days = m_settings.clipboardMaxAgeDays();
    const std::optional<double> maxAge = days < 1 ? std::nullopt : std::optional(double(days) * double(kDay));
    const std::optional<double> sensitiveAge
        = m_settings.clipboardForgetSensitive() ? std::optional(double(kSensitiveAge)) : std::nullopt;
    deleteItems(ClipCleanup::expired(m_library.items, maxAge, sensitiveAge, now), false);
}

void ClipboardModel::clearHistory()
{
    ClipboardLibrary library = m_library;
    QList<ClipItem> removed;
    library.items.removeIf([&removed](const ClipItem& item) {
        if (item.isKept())
            return false;
        removed.append(item);
        return true;
    });
    setLibrary(std::move(library));
    const bool currentStays = std::any_of(m_library.items.cbegin(), m_library.items.cend(),
                                          [this](const ClipItem& item) { return item.id == m_currentItemID; });
    if (!currentStays)
        setCurrentItemID({});
    pruneImages(removed);
    save();
}

} // namespace quorvelle
