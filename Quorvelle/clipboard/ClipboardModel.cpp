#include "ClipboardModel.h"

#include "ClipCapture.h"
#include "ClipThumbnailProvider.h"
#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/Pasteboard.h"
#include "platform/Paths.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "dock/AppSettings.h"

#include <PellandrineCore/clipboard/ClipCleanup.h>
#include <PellandrineCore/clipboard/ClipKind.h>
#include <PellandrineCore/clipboard/SensitiveText.h>
#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtGui/QImageReader>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quorvelle {

using pellandrine::ClipboardLibrary;
using pellandrine::ClipCleanup;
using pellandrine::ClipCollection;
using pellandrine::ClipFilter;
using pellandrine::ClipItem;
using pellandrine::ClipKind;

namespace {

QSet<QString> imageNames(const QList<ClipItem>& items)
{
    QSet<QString> names;
    for (const ClipItem& item : items)
        if (item.imageFileName)
            names.insert(*item.imageFileName);
    return names;
}

// Names from another program become paths under our image folder only when they are our own form.
bool isImageFileName(const QString& name)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{64}\\.png$"));
    return form.match(name).hasMatch();
}

} // namespace

ClipboardModel::ClipboardModel(const Services& services, AppSettings& settings, QObject* parent)
    : QObject(parent)
    , m_paths(services.paths)
    , m_log(services.log)
    , m_clock(services.clock)
    , m_scheduler(services.scheduler)
    , m_pasteboard(services.pasteboard)
    , m_ownApplicationID(services.ownApplicationID)
    , m_settings(settings)
    , m_folder(QFileInfo(services.paths.applicationSupportFile(ClipboardLibrary::relativeFilePath())).path())
    , m_store(services.paths.applicationSupportFile(ClipboardLibrary::relativeFilePath()))
    , m_capturePool(std::make_unique<QThreadPool>())
    , m_savePool(std::make_unique<QThreadPool>())
{
    // Whatever was copied before we started is not ours to record.
    m_lastChangeCount = m_pasteboard.changeCount();

    auto loaded = m_store.load<ClipboardLibrary>([] { return ClipboardLibrary{}; });
    if (loaded) {
        m_library = std::move(loaded).value();
    } else {
        m_log.write(QStringLiteral("cannot read clipboard library"), loaded.error().describe());
        // Out of the way before any save could replace it: the user's clips may still be in there.
        // A link whose target is gone counts too (QFileInfo::exists follows it): left in place, it
        // would make every save of this run fail.
        const QFileInfo file(m_store.url());
        if (file.exists() || file.isSymLink())
            pellandrine::setAsideUnreadable(m_store.url(), loaded.error().describe(), m_clock.now(),
                                            m_log.failureLog());
    }
    if (!m_library.items.isEmpty())
        m_currentItemID = m_library.items.first().id;
    // Clips and pictures are for the user's eyes only, also in folders made before us (an older
    // version, a copied home).
    for (const QString& folder : {m_folder, imageFolder()})
        if (QFileInfo(folder).isDir())
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);

    // One copy at a time, in the order they were made.
    m_capturePool->setMaxThreadCount(1);
    // Saves in the order they were asked for: the last one holds the last state.
    m_savePool->setMaxThreadCount(1);
    m_timer.setInterval(kPollInterval);
    connect(&m_timer, &QTimer::timeout, this, &ClipboardModel::pollPasteboard);
}

ClipboardModel::~ClipboardModel()
{
    BackgroundWork::finish(m_capturePool, kCaptureBudget + std::chrono::milliseconds(500));
    // The last change reaches the file before we go: the pool runs in order, so this save follows
    // the one still running.
    if (m_saveAgain)
        m_savePool->start([work = saveWork()] { (void)work(); });
    BackgroundWork::finish(m_savePool, std::chrono::milliseconds(10'000));
}

QVariant ClipboardModel::newestText() const
{
    if (m_library.items.isEmpty() || !m_library.items.first().text)
        return {};
    return *m_library.items.first().text;
}

QObject* ClipboardModel::settingsObject() const
{
    return &m_settings;
}

QString ClipboardModel::imageFolder() const
{
    return m_folder + QStringLiteral("/Images");
}

QString ClipboardModel::imagePath(const QString& fileName) const
{
    return imageFolder() + QLatin1Char('/') + fileName;
}

void ClipboardModel::start()
{
    m_timer.start();
}

// --- Capture ------------------------------------------------------------------------------------

void ClipboardModel::pollPasteboard()
{
    // Before anything else, so that forgetting works while recording is off.
    applyRetentionIfDue();

    // One copy is read at a time; a change meanwhile is looked at once that reading is done.
    if (m_capturing)
        return;
    const qint64 count = m_pasteboard.changeCount();
    if (count == m_lastChangeCount)
        return;
    // Seen from here on, whatever follows: a skipped or unreadable change is never looked at again.
    m_lastChangeCount = count;
    setCurrentItemID({});

    if (!m_settings.clipboardEnabled())
        return;
    const std::optional<QString> source = m_pasteboard.frontmostApplication();
    if (source && m_settings.ignoredBundleIDs().contains(*source))
        return;

    // Another program's content is read on the worker: an owner that answers slowly, or never,
    // holds up that copy only, never the main thread.
    m_capturing = true;
    std::shared_ptr<PasteboardContent> content = m_pasteboard.content(kCaptureBudget);
    BackgroundWork::run(
        this, m_capturePool.get(),
        [content, folder = imageFolder()] { return ClipCapture::read(*content, folder); },
        [this, source](const ClipCapture::Result& result) {
            m_capturing = false;
            if (!result.imageFailure.isEmpty())
                m_log.write(QStringLiteral("cannot save clipboard image"), result.imageFailure);
            if (result.unanswered) {
                // Once per owner: a program that never answers would otherwise fill the log.
                if (!m_silentOwners.contains(result.owner)) {
                    m_silentOwners.insert(result.owner);
                    m_log.write(QStringLiteral("cannot read the clipboard, skipped a copy"),
                                QStringLiteral("%1 did not answer within %2 ms")
                                    .arg(result.owner.isEmpty() ? QStringLiteral("the owner") : result.owner)
                                    .arg(kCaptureBudget.count()));
                }
                return;
            }
            if (result.kind)
                insert(newClip(*result.kind, result.text, result.imageFileName, source));
        });
}

bool ClipboardModel::isCapturing() const
{
    return m_capturing;
}

ClipItem ClipboardModel::newClip(ClipKind kind, std::optional<QString> text, std::optional<QString> imageFileName,
                                 std::optional<QString> source) const
{
    ClipItem item;
    item.id = QUuid::createUuid();
    item.kind = kind;
    item.text = std::move(text);
    item.imageFileName = std::move(imageFileName);
    item.sourceBundleID = std::move(source);
    item.createdAt = m_clock.now();
    return item;
}

int ClipboardModel::historyLimit() const
{
    // A hand-edited setting may hold anything an integer can.
    return int(std::clamp<qint64>(m_settings.clipboardLimit(), kSmallestLimit, std::numeric_limits<int>::max()));
}

void ClipboardModel::insert(ClipItem item)
{
    ClipboardLibrary library = m_library;
    const ClipItem added = item;
    const QList<ClipItem> removed = library.insert(std::move(item), historyLimit());
    setLibrary(std::move(library));
    // The new clip, unless the limit left no room for it: then no clip of ours is on the clipboard.
    const bool kept = !m_library.items.isEmpty() && m_library.items.first().hasSameContent(added)
                      && m_library.items.first().createdAt == added.createdAt;
    setCurrentItemID(kept ? m_library.items.first().id : QUuid());
    pruneImages(removed);
    save();
}

bool ClipboardModel::staysInMemory(const ClipItem& item, bool forgetSensitive)
{
    return forgetSensitive && item.kind == ClipKind::text && item.text
           && pellandrine::SensitiveText::isSensitive(*item.text);
}

std::function<std::optional<QString>()> ClipboardModel::saveWork() const
{
    // Encoding and writing the whole history costs in proportion to its size (a clip can be
    // megabytes long): the worker does it, from the library as it is now (Qt's containers share,
    // so the copy costs nothing here).
    return [store = m_store, stored = m_library,
            forget = m_settings.clipboardForgetSensitive()]() mutable -> std::optional<QString> {
        stored.items.removeIf([forget](const ClipItem& item) { return staysInMemory(item, forget); });
        if (const auto error = store.save(stored))
            return error->describe();
        return std::nullopt;
    };
}

void ClipboardModel::save()
{
    if (m_saving) {
        m_saveAgain = true;
        return;
    }
    m_saving = true;
    m_saveAgain = false;
    BackgroundWork::run(this, m_savePool.get(), saveWork(), [this](const std::optional<QString>& error) {
        m_saving = false;
        if (error)
            m_log.write(QStringLiteral("cannot save clipboard library"), *error);
        if (m_saveAgain)
            save();
    });
}

void ClipboardModel::finishSaving()
{
    // Each save's outcome (a failure's log line, the save that follows it) reaches the main
    // thread's queue; deliver it, until no save is left.
    while (m_saving) {
        m_savePool->waitForDone();
        QCoreApplication::sendPostedEvents(this);
        // A save's outcome can start the next save (a new child) and let its own watcher go: walk
        // a copy of the children, skipping any gone meanwhile.
        const QObjectList current = children();
        const QList<QPointer<QObject>> watchers(current.cbegin(), current.cend());
        for (const QPointer<QObject>& child : watchers)
            if (child)
                QCoreApplication::sendPostedEvents(child);
    }
}

// --- Images -------------------------------------------------------------------------------------

std::optional<QString> ClipboardModel::saveClipImage(const QByteArray& png)
{
    QString error;
    std::optional<QString> name = ClipCapture::storeImage(imageFolder(), png, &error);
    if (!name)
        m_log.write(QStringLiteral("cannot save clipboard image"), error);
    return name;
}

void ClipboardModel::pruneImages(const QList<ClipItem>& removed, const QList<ClipItem>& alsoKept)
{
    // A clip waiting in the undo window still needs its picture: undo brings it back.
    const QSet<QString> named = imageNames(m_library.items) | imageNames(m_removedForUndo) | imageNames(alsoKept);
    for (const QString& name : imageNames(removed))
        if (!named.contains(name) && isImageFileName(name))
            QFile::remove(imagePath(name));
}

// --- Writing to the clipboard -------------------------------------------------------------------

void ClipboardModel::copy(const ClipItem& item)
{
    writeToPasteboard(item);
    setCurrentItemID(item.id);
}

void ClipboardModel::writeToPasteboard(const ClipItem& item)
{
    m_pasteboard.clear();
    switch (item.kind) {
    case ClipKind::text:
    case ClipKind::link:
    case ClipKind::color:
        m_pasteboard.writeText(item.text.value_or(QString()));
        break;
    case ClipKind::image:
        if (item.imageFileName && isImageFileName(*item.imageFileName)) {
            // Not a plain open: a FIFO put in the picture's place would hold the application up.
            pellandrine::StoreResult<QByteArray> png
                = pellandrine::readRegularFile(imagePath(*item.imageFileName), ClipThumbnailProvider::maxFileBytes);
            if (png) {
                // The header tells a PNG; decoding a large one would take seconds here.
                QBuffer buffer(&png.value());
                QImageReader reader(&buffer, "png");
                if (reader.canRead() && reader.size().isValid())
                    m_pasteboard.writeImage(png.value());
            } else {
                m_log.write(QStringLiteral("cannot copy the picture of a clip"), png.error().describe());
            }
        }
        break;
    case ClipKind::file: {
        QList<QUrl> urls;
        for (const QString& path : item.text.value_or(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            urls.append(QUrl::fromLocalFile(path));
        if (!urls.isEmpty())
            m_pasteboard.writeFileURLs(urls);
        break;
    }
    }
    // Our own write is not a copy to record.
    m_lastChangeCount = m_pasteboard.changeCount();
}

ClipItem ClipboardModel::insertAndCopy(ClipItem item)
{
    const ClipItem made = item;
    insert(std::move(item));
    if (m_currentItemID.isNull()) {
        // The history keeps none of it, but it was made to be pasted; the newest clip left in the
        // library is another one and must not take its place.
        writeToPasteboard(made);
        return made;
    }
    const ClipItem first = m_library.items.first();
    copy(first);
    setFocusedItemID(first.id);
    return first;
}

std::optional<ClipItem> ClipboardModel::copyText(const QString& text)
{
    const QString word = text.trimmed();
    if (word.isEmpty())
        return std::nullopt;
    return insertAndCopy(newClip(ClipKind::classify(word), word, std::nullopt,
                                 m_ownApplicationID.isEmpty() ? std::nullopt : std::optional(m_ownApplicationID)));
}

std::optional<ClipItem> ClipboardModel::copyColor(const QColor& color)
{
    if (!color.isValid())
        return std::nullopt;
    const QColor rgb = color.toRgb();
    const auto channel = [](float value) { return int(std::lround(double(value) * 255.0)); };
    const QString hex = QString::asprintf("#%02X%02X%02X", channel(rgb.redF()), channel(rgb.greenF()),
                                          channel(rgb.blueF()));
    return insertAndCopy(newClip(ClipKind::color, hex, std::nullopt,
                                 m_ownApplicationID.isEmpty() ? std::nullopt : std::optional(m_ownApplicationID)));
}

std::optional<ClipItem> ClipboardModel::copyPinned(int n)
{
    const QList<ClipItem> pinned = pinnedItems();
    if (n < 1 || n > std::min<qsizetype>(9, pinned.size()))
        return std::nullopt;
    const ClipItem item = pinned.at(n - 1);
    copy(item);
    return item;
}

// --- Deletion, undo and retention ---------------------------------------------------------------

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

// --- Pins and collections -----------------------------------------------------------------------

QList<ClipItem> ClipboardModel::pinnedItems() const
{
    QList<ClipItem> pinned;
    for (const ClipItem& item : m_library.items)
        if (item.isPinned)
            pinned.append(item);
    return pinned;
}

std::optional<int> ClipboardModel::pinNumber(const ClipItem& item) const
{
    if (!item.isPinned)
        return std::nullopt;
    int position = 0;
    for (const ClipItem& clip : m_library.items) {
        if (!clip.isPinned)
            continue;
        if (++position > 9)
            return std::nullopt;
        if (clip.id == item.id)
            return position;
    }
    return std::nullopt;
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
    for (ClipItem& item : library.items)
        item.collectionIDs.remove(collectionID);
    setLibrary(std::move(library));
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
    emit queryChanged();
}

QList<ClipItem> ClipboardModel::filteredItems() const
{
    return m_filter.apply(m_library.items, m_query);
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
    setFocusedItemID(items.at(std::clamp<qsizetype>(target, 0, items.size() - 1)).id);
}

std::optional<ClipItem> ClipboardModel::focusedItem() const
{
    if (m_focusedItemID.isNull())
        return std::nullopt;
    for (const ClipItem& item : filteredItems())
        if (item.id == m_focusedItemID)
            return item;
    return std::nullopt;
}

// --- Observed state -----------------------------------------------------------------------------

void ClipboardModel::setLibrary(ClipboardLibrary library)
{
    if (m_library == library)
        return;
    m_library = std::move(library);
    emit libraryChanged();
}

void ClipboardModel::setCurrentItemID(const QUuid& id)
{
    if (m_currentItemID == id)
        return;
    m_currentItemID = id;
    emit currentItemIDChanged();
}

void ClipboardModel::setUndoableCount(int count)
{
    if (m_undoableCount == count)
        return;
    m_undoableCount = count;
    emit undoableCountChanged();
}

} // namespace quorvelle
