/*
 * Edits pins and collections in the clip library, and decides which clips the shelf lists and
 * which one has the focus. An edit works on a copy of m_library, hands it to setLibrary and then
 * calls save; a pin, membership or name change that finds no matching id calls neither. The
 * filter, the query and m_longMatches together decide filteredItems(), which the focus methods
 * walk. Clips whose text is searched apart are matched on a worker: setQuery starts that search,
 * and longTextsSearched tells when its answer has arrived.
 */
#include "ClipboardModel.h"

#include "platform/BackgroundWork.h"

#include <QtCore/QPair>
#include <QtCore/QSet>

#include <algorithm>

namespace quorvelle {

using pellandrine::ClipboardLibrary;
using pellandrine::ClipCollection;
using pellandrine::ClipFilter;
using pellandrine::ClipItem;

// What the shelf sorts and picks by: pins, collections, the filter, the search text and the focus.

QList<ClipItem> ClipboardModel::pinnedItems() const
{
    QList<ClipItem> pinned;
    for (const ClipItem& item : m_library.items)
        if (item.isPinned)
            pinned.append(item);
    return pinned;
}

// The number is the clip's place among numberedPins(), counted from 1: the first pinned clip gives
// 1, while a tenth is not in that list and gives nullopt.
std::optional<int> ClipboardModel::pinNumber(const ClipItem& item) const
{
    if (!item.isPinned)
        return std::nullopt;
    const qsizetype position = numberedPins().indexOf(item.id);
    return position < 0 ? std::nullopt : std::optional<int>(int(position) + 1);
}

// Ids come in library order and stop at nine. If the second of ten pins goes and the order stays,
// the third becomes number 2 and the tenth becomes number 9.
QList<QUuid> ClipboardModel::numberedPins() const
{
    QList<QUuid> ids;
    for (const ClipItem& clip : m_library.items) {
        if (ids.size() == 9)
            break;
        if (clip.isPinned)
            ids.append(clip.id);
    }
    return ids;
}

void ClipboardModel::togglePin(QUuid itemID)
{
    ClipboardLibrary library = m_library;
    for (ClipItem& item : library.items)
        if (item.id == itemID) {
            item.isPinned = !item.isPinned;
            setLibrary(std::move(library));
            save();
            return;
        }
}

void ClipboardModel::toggleCollection(QUuid itemID, QUuid collectionID)
{
    ClipboardLibrary library = m_library;
    for (ClipItem& item : library.items)
        if (item.id == itemID) {
            // remove() reports whether the id was there, so a member is taken out and only a
            // non-member is inserted.
            if (!item.collectionIDs.remove(collectionID))
                item.collectionIDs.insert(collectionID);
            setLibrary(std::move(library));
            save();
            return;
        }
}

void ClipboardModel::createCollection(const QString& name)
{
    const QString clean = pellandrine::trimSpacesAndTabs(name).toString();
    if (clean.isEmpty())
        return;
    ClipboardLibrary library = m_library;
    library.collections.append(ClipCollection{QUuid::createUuid(), clean});
    setLibrary(std::move(library));
    save();
}

void ClipboardModel::renameCollection(QUuid collectionID, const QString& name)
{
    ClipboardLibrary library = m_library;
    for (ClipCollection& collection : library.collections)
        if (collection.id == collectionID) {
            collection.name = name;
            setLibrary(std::move(library));
            save();
            return;
        }
}

void ClipboardModel::deleteCollection(QUuid collectionID)
{
    ClipboardLibrary library = m_library;
    library.collections.removeIf([&](const ClipCollection& collection) { return collection.id == collectionID; });
    // Clips carry collection ids of their own, so the id is taken out of each clip too; otherwise
    // they would name a collection that no longer exists.
    for (ClipItem& item : library.items)
        item.collectionIDs.remove(collectionID);
    setLibrary(std::move(library));
    // A filter on the deleted collection would go on picking by an id no clip carries, so the
    // shelf falls back to all clips.
    if (m_filter == ClipFilter::collection(collectionID))
        setFilter(ClipFilter::all());
    save();
}

// --- Filter, search and focus -------------------------------------------------------------------

void ClipboardModel::setFilter(const ClipFilter& filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    emit filterChanged();
}

void ClipboardModel::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    // Runs before queryChanged so that a listener calling filteredItems() does not get the matches
    // of the previous query.
    searchLongTexts();
    emit queryChanged();
}

void ClipboardModel::searchLongTexts()
{
    // Raising the shared counter makes earlier searches stale, even when this one ends early
    // below: a running worker stops before its next text, and a late answer is dropped.
    const quint64 search = ++*m_longSearch;
    // What was found for another query is not found for this one; for the same query over a
    // changed history it stays until the new answer.
    if (m_longMatchesQuery != m_query) {
        m_longMatches.clear();
        m_longMatchesQuery = m_query;
    }
    // Each clip's text, or the file its whole text is kept in, read on the worker.
    QList<std::tuple<QUuid, QString, QString>> texts;
    if (!pellandrine::trimSpacesAndTabs(m_query).isEmpty())
        for (const ClipItem& clip : std::as_const(m_library.items))
            if (ClipFilter::isSearchedApart(clip))
                texts.append({clip.id, clip.textFileName ? QString() : clip.text.value_or(QString()),
                              clip.textFileName ? textPath(*clip.textFileName) : QString()});
    if (texts.isEmpty()) {
        m_longMatches.clear();
        return;
    }
    // Folding megabytes for the search would hold the keystroke that asked for it a second.
    BackgroundWork::run(
        this, m_searchPool.get(),
        [texts = std::move(texts), query = m_query, latest = m_longSearch, search] {
            QSet<QUuid> found;
            for (const auto& [id, text, file] : texts) {
                if (*latest != search)
                    return std::optional<QSet<QUuid>>();
                if (file.isEmpty() ? ClipFilter::matches(text, query) : ClipFilter::matches(storedText(file), query))
                    found.insert(id);
            }
            return std::optional<QSet<QUuid>>(std::move(found));
        },
        [this, search](const std::optional<QSet<QUuid>>& found) {
            // Checked again here because a newer search may start after the worker has finished
            // but before its answer is delivered.
            if (!found || *m_longSearch != search)
                return;
            m_longMatches = *found;
            emit longTextsSearched();
        });
}

QList<ClipItem> ClipboardModel::filteredItems() const
{
    return m_filter.apply(m_library.items, m_query, QLocale(), &m_longMatches);
}

void ClipboardModel::setFocusedItemID(const QUuid& id)
{
    if (m_focusedItemID == id)
        return;
    m_focusedItemID = id;
    emit focusedItemIDChanged();
}

void ClipboardModel::moveFocus(int step)
{
    const QList<ClipItem> items = filteredItems();
    if (items.isEmpty())
        return;
    qsizetype position = -1;
    for (qsizetype i = 0; i < items.size() && position < 0; ++i)
        if (!m_focusedItemID.isNull() && items.at(i).id == m_focusedItemID)
            position = i;
    // Without a focus (or with the focused clip filtered out) a step forward starts before the
    // first clip and a step back after the last.
    const qsizetype target = position >= 0 ? position + step : step >= 1 ? step - 1 : items.size() + step;
    // With five clips and no focus, step 1 gives target 0 and step -1 gives 4. The clamp holds the
    // focus at either end instead of wrapping round.
    setFocusedItemID(items.at(std::clamp<qsizetype>(target, 0, items.size() - 1)).id);
}

std::optional<ClipItem> ClipboardModel::focusedItem() const
{
    if (m_focusedItemID.isNull())
        return std::nullopt;
    // Searched among the filtered clips, so a focused clip hidden by the filter or the query gives
    // nullopt although its id stays stored.
    for (const ClipItem& item : filteredItems())
        if (item.id == m_focusedItemID)
            return item;
    return std::nullopt;
}

} // namespace quorvelle
