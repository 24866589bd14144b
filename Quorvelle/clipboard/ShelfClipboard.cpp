/*
 * Presents the clipboard model to the shelf's interface as texts, maps and lists, and passes
 * commands back to it. Clips, collections and filters are named by text: ids without braces, and
 * filter keys that key() writes and filterFromKey() reads. Model signals are passed on, and those
 * that can alter the listed clips also refresh m_filteredModel. The last clip made by copying text
 * or picking a colour is held in m_made, so it can still be found by id. The clock is followed by
 * a repeating tick while the shelf is shown.
 */
#include "ShelfClipboard.h"

#include "ClipboardModel.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "platform/ScreenTools.h"

#include <PellandrineCore/clipboard/ClipCleanup.h>
#include <PellandrineCore/clipboard/ClipPreview.h>
#include <PellandrineCore/store/PathName.h>

#include <QtCore/QPointer>

namespace quorvelle {

using pellandrine::ClipCleanup;
using pellandrine::ClipFilter;
using pellandrine::ClipItem;
using pellandrine::ClipKind;
using pellandrine::ClipPreview;

namespace {

// A null id becomes empty text, so "no current clip" and "no focus" reach the interface as an
// empty string and not as a row of zeros.
QString idText(const QUuid& id)
{
    return id.isNull() ? QString() : id.toString(QUuid::WithoutBraces);
}

// Text that is no valid UUID gives a null id instead of an error; callers rely on the lookup that
// follows to find nothing.
QUuid idFrom(const QString& text)
{
    return QUuid::fromString(text);
}

} // namespace

ShelfClipboard::ShelfClipboard(
    ClipboardModel& model, ScreenTools& screenTools, const Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_screenTools(screenTools)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_now(clock.now())
{
    connect(&model, &ClipboardModel::libraryChanged, this, [this] {
        // Both caches are dropped before libraryChanged goes out, since a listener may read
        // counts() or pinNumbers() at once and would get the old values.
        m_counts.reset();
        m_pinNumbers.reset();
        emit libraryChanged();
        refreshFiltered();
    });
    connect(&model, &ClipboardModel::filterChanged, this, [this] {
        emit filterKeyChanged();
        refreshFiltered();
    });
    connect(&model, &ClipboardModel::queryChanged, this, [this] {
        emit queryChanged();
        refreshFiltered();
    });
    // A finished search of long texts leaves library, filter and query as they were, so only the
    // filtered list needs refreshing.
    connect(&model, &ClipboardModel::longTextsSearched, this, &ShelfClipboard::refreshFiltered);
    connect(&model, &ClipboardModel::currentItemIDChanged, this, &ShelfClipboard::currentItemIDChanged);
    connect(&model, &ClipboardModel::focusedItemIDChanged, this, &ShelfClipboard::focusedItemIDChanged);
    connect(&model, &ClipboardModel::undoableCountChanged, this, &ShelfClipboard::undoableCountChanged);
    connect(&model, &ClipboardModel::skippedNoticeChanged, this, &ShelfClipboard::skippedNoticeChanged);
    connect(&screenTools, &ScreenTools::canPickColorChanged, this, &ShelfClipboard::canPickColorChanged);
    // No signal has come yet for what the model already holds, so the list is filled once here.
    refreshFiltered();
}

// Missing optional values become invalid QVariants under keys that are still present, whereas
// filePaths and fileNames exist only for clips of the file kind.
QVariantMap ShelfClipboard::toMap(const ClipItem& clip)
{
    QVariantList collections;
    for (const QUuid& id : clip.collectionIDs)
        collections.append(idText(id));
    QVariantMap map {
        { QStringLiteral("id"), idText(clip.id) },
        { QStringLiteral("kind"), clip.kind.rawValue() },
        { QStringLiteral("text"), clip.text ? QVariant(*clip.text) : QVariant() },
        { QStringLiteral("imageFileName"), clip.imageFileName ? QVariant(*clip.imageFileName) : QVariant() },
        { QStringLiteral("sourceBundleID"), clip.sourceBundleID ? QVariant(*clip.sourceBundleID) : QVariant() },
        { QStringLiteral("createdAt"), clip.createdAt },
        { QStringLiteral("isPinned"), clip.isPinned },
        { QStringLiteral("collectionIDs"), collections },
    };
    if (clip.kind == ClipKind::file) {
        map.insert(QStringLiteral("filePaths"), clip.filePaths);
        map.insert(QStringLiteral("fileNames"), pellandrine::shownFileNames(clip.filePaths));
    }
    return map;
}

void ShelfClipboard::refreshFiltered()
{
    m_filteredModel.update(m_model.filteredItems());
}

int ShelfClipboard::filteredIndex(const QString& id) const
{
    return m_filteredModel.indexOf(idFrom(id));
}

std::optional<ClipItem> ShelfClipboard::clip(const QString& id) const
{
    const QUuid uuid = idFrom(id);
    for (const ClipItem& item : m_model.library().items) {
        if (item.id == uuid)
            return item;
    }
    // A clip just made may be absent from the library when the history's limit kept nothing of it;
    // m_made lets its id still be copied, focused or deleted.
    if (m_made && m_made->id == uuid)
        return m_made;
    return std::nullopt;
}

void ShelfClipboard::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Each change of visibility starts a new generation, which ends the tick chain of the one
    // before. Shown, hidden and shown again gives 1, 2 and 3: a tick still waiting from 1 finds 3
    // and stops, so two chains never run side by side.
    const int generation = ++m_tickGeneration;
    // The first tick runs at once, so the time is brought up to date on showing and not one
    // interval later.
    if (shown)
        tick(generation);
}

void ShelfClipboard::tick(int generation)
{
    if (generation != m_tickGeneration)
        return;
    const QDateTime now = m_clock.now();
    if (now != m_now) {
        m_now = now;
        emit nowChanged();
    }
    // Each tick books the next with its own generation, so the chain goes on until setShown()
    // raises the number.
    m_scheduler.after(ageInterval, this, [this, generation] { tick(generation); });
}

QVariantList ShelfClipboard::collections() const
{
    QVariantList list;
    for (const auto& collection : m_model.library().collections)
        list.append(QVariantMap { { QStringLiteral("id"), idText(collection.id) },
            { QStringLiteral("name"), collection.name } });
    return list;
}

int ShelfClipboard::clipCount() const
{
    return m_model.clipCount();
}

// Counts the library's clips for pins, each kind and each collection, keyed as key() writes them.
// The search text plays no part and there is no entry for "all". The result is kept until the
// library changes.
QVariantMap ShelfClipboard::counts() const
{
    if (m_counts)
        return *m_counts;
    QList<ClipFilter> filters { ClipFilter::pinned() };
    for (const ClipKind kind : ClipKind::allCases())
        filters.append(ClipFilter::kind(kind));
    for (const auto& collection : m_model.library().collections)
        filters.append(ClipFilter::collection(collection.id));
    QList<int> selected(filters.size(), 0);
    // A clip adds to every filter that selects it, so a pinned clip in two collections counts once
    // for its pin, once for its kind and once for each collection.
    for (const ClipItem& item : m_model.library().items)
        for (qsizetype i = 0; i < filters.size(); ++i)
            selected[i] += filters.at(i).selects(item) ? 1 : 0;
    QVariantMap counts;
    for (qsizetype i = 0; i < filters.size(); ++i)
        counts.insert(key(filters.at(i)), selected.at(i));
    m_counts = counts;
    return counts;
}

// Maps clip ids to 1, 2, 3 and so on in the order of numberedPins(); a clip without a number has
// no entry. Kept until the library changes.
QVariantMap ShelfClipboard::pinNumbers() const
{
    if (m_pinNumbers)
        return *m_pinNumbers;
    QVariantMap numbers;
    const QList<QUuid> numbered = m_model.numberedPins();
    for (qsizetype i = 0; i < numbered.size(); ++i)
        numbers.insert(idText(numbered.at(i)), int(i) + 1);
    m_pinNumbers = numbers;
    return numbers;
}

QStringList ShelfClipboard::peekSources() const
{
    return ClipPreview::peekSources(m_model.library().items);
}

QString ShelfClipboard::key(const ClipFilter& filter)
{
    switch (filter.which()) {
    case ClipFilter::Case::all:
        return QStringLiteral("all");
    case ClipFilter::Case::pinned:
        return QStringLiteral("pinned");
    case ClipFilter::Case::kind:
        return QStringLiteral("kind:") + filter.clipKind().rawValue();
    case ClipFilter::Case::collection:
        return QStringLiteral("collection:") + idText(filter.collectionID());
    }
    // Reached only by a value outside the cases above; the function still has to return a key.
    return QStringLiteral("all");
}

std::optional<ClipFilter> ShelfClipboard::filterFromKey(const QString& key)
{
    if (key == QLatin1String("all"))
        return ClipFilter::all();
    if (key == QLatin1String("pinned"))
        return ClipFilter::pinned();
    if (key.startsWith(QLatin1String("kind:"))) {
        // The 5 skips "kind:", as the 11 below skips "collection:". A kind that is not known gives
        // nullopt, and so does a collection id that does not parse.
        if (const auto kind = ClipKind::fromRawValue(QStringView(key).mid(5)))
            return ClipFilter::kind(*kind);
        return std::nullopt;
    }
    if (key.startsWith(QLatin1String("collection:"))) {
        // Only the form of the id is checked, not whether the library has such a collection.
        const QUuid id = idFrom(key.mid(11));
        if (!id.isNull())
            return ClipFilter::collection(id);
    }
    return std::nullopt;
}

QString ShelfClipboard::filterKey() const
{
    return key(m_model.filter());
}

QString ShelfClipboard::clearKindTitle() const
{
    const ClipFilter& filter = m_model.filter();
    // Only a filter by kind has a title; the other filters give an empty string.
    return filter.which() == ClipFilter::Case::kind ? ClipPreview::clearKindTitle(filter.clipKind()) : QString();
}

QString ShelfClipboard::currentItemID() const
{
    return idText(m_model.currentItemID());
}

QString ShelfClipboard::focusedItemID() const
{
    return idText(m_model.focusedItemID());
}

int ShelfClipboard::undoableCount() const
{
    return m_model.undoableCount();
}

QString ShelfClipboard::skippedNotice() const
{
    return m_model.skippedNotice();
}

QString ShelfClipboard::query() const
{
    return m_model.query();
}

void ShelfClipboard::setQuery(const QString& query)
{
    m_model.setQuery(query);
}

QString ShelfClipboard::imageFolder() const
{
    return m_model.imageFolder();
}

bool ShelfClipboard::canPickColor() const
{
    return m_screenTools.canPickColor();
}

void ShelfClipboard::selectFilter(const QString& key)
{
    // An unreadable key leaves the current filter in place instead of falling back to all clips.
    if (const auto filter = filterFromKey(key))
        m_model.setFilter(*filter);
}

void ShelfClipboard::focusClip(const QString& id)
{
    // An id that belongs to no known clip leaves the focus where it was.
    if (clip(id))
        m_model.setFocusedItemID(idFrom(id));
}

void ShelfClipboard::copy(const QString& id)
{
    if (const auto item = clip(id))
        m_model.copy(*item);
}

void ShelfClipboard::togglePin(const QString& id)
{
    m_model.togglePin(idFrom(id));
}

void ShelfClipboard::toggleCollection(const QString& id, const QString& collectionID)
{
    m_model.toggleCollection(idFrom(id), idFrom(collectionID));
}

void ShelfClipboard::deleteClip(const QString& id)
{
    if (const auto item = clip(id))
        m_model.deleteItems(QList<ClipItem> { *item }, true);
}

void ShelfClipboard::undoDelete()
{
    m_model.undoDelete();
}

void ShelfClipboard::createCollection(const QString& name)
{
    m_model.createCollection(name);
}

void ShelfClipboard::deleteCollection(const QString& collectionID)
{
    m_model.deleteCollection(idFrom(collectionID));
}

// Remembers the clip for clip() before its map is handed out. There is one such place, so the next
// copied text or picked colour replaces it.
QVariantMap ShelfClipboard::made(const ClipItem& clip)
{
    m_made = clip;
    return toMap(clip);
}

QVariant ShelfClipboard::copyText(const QString& text)
{
    // What was put on the clipboard, which is not the library's newest clip when the history's
    // limit kept nothing of it.
    const std::optional<ClipItem> clip = m_model.copyText(text);
    return clip ? QVariant(made(*clip)) : QVariant();
}

void ShelfClipboard::pickColor()
{
    // The colour may arrive after this object is gone, so the callback holds a QPointer and checks
    // it before use. Without a colour, or when the model makes no clip of it, nothing is emitted.
    m_screenTools.pickColor([self = QPointer<ShelfClipboard>(this)](std::optional<QColor> color) {
        if (!self || !color)
            return;
        if (const std::optional<ClipItem> clip = self->m_model.copyColor(*color))
            emit self->colorPicked(self->made(*clip));
    });
}

void ShelfClipboard::openScreenshot()
{
    m_screenTools.takeScreenshot();
}

// Turns a rule's name into a cleanup and deletes the clips it chooses. The ages are in seconds:
// 86400 is 24 x 60 x 60, and 604800 is seven times that. "matching" goes by the current filter
// alone, not the search text, so it can take clips the search is hiding. An unknown name deletes
// nothing.
void ShelfClipboard::clear(const QString& rule)
{
    std::optional<ClipCleanup> cleanup;
    if (rule == QLatin1String("all"))
        cleanup = ClipCleanup::all();
    else if (rule == QLatin1String("olderThanDay"))
        cleanup = ClipCleanup::olderThan(86400);
    else if (rule == QLatin1String("olderThanWeek"))
        cleanup = ClipCleanup::olderThan(604800);
    else if (rule == QLatin1String("matching"))
        cleanup = ClipCleanup::matching(m_model.filter());
    if (!cleanup)
        return;
    const QList<ClipItem> chosen = cleanup->apply(m_model.library().items, m_clock.now());
    // Nothing chosen: the history, the undo window and the file stay as they are.
    if (!chosen.isEmpty())
        m_model.deleteItems(chosen, true);
}

} // namespace quorvelle
