#include "ClipboardModel.h"

#include "ClipCapture.h"
#include "ClipboardLog.h"
#include "ClipThumbnailProvider.h"
#include "ClipboardPreferences.h"
#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/MemoryReturn.h"
#include "platform/Pasteboard.h"
#include "platform/Paths.h"
#include "platform/SystemLog.h"

#include <PellandrineCore/clipboard/ClipFiles.h>
#include <PellandrineCore/clipboard/ClipboardLibraryFile.h>
#include <PellandrineCore/clipboard/SensitiveText.h>
#include <PellandrineCore/store/JSONFileStore.h>
#include <PellandrineCore/store/PrivateFolder.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPair>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <limits>
#include <utility>

namespace quorvelle {

using pellandrine::ClipboardLibrary;
using pellandrine::StoreResult;
using pellandrine::ClipItem;
using pellandrine::ClipKind;

// The model's making, the library in memory and in its file, the clips' pictures, and the observed
// state. The watcher (…Capture), writing to the clipboard (…Copy), deletion and retention
// (…Deletion), and pins, collections, filter and focus (…Shelf) each have a file of their own.

namespace {

// A library file larger than this leaves enough freed memory behind its load to hand back.
constexpr qint64 kTrimAfterBytes = qint64(8) << 20;

// The names of the files beside the library the clips name: their pictures (imageFileName) or
// their long texts (textFileName).
QSet<QString> fileNames(const QList<ClipItem>& items, std::optional<QString> ClipItem::*file)
{
    QSet<QString> names;
    for (const ClipItem& item : items)
        if (item.*file)
            names.insert(*(item.*file));
    return names;
}

} // namespace

ClipboardModel::ClipboardModel(const Services& services, ClipboardPreferences& settings, QObject* parent)
    : QObject(parent)
    , m_paths(services.paths)
    , m_log(services.log)
    , m_clock(services.clock)
    , m_scheduler(services.scheduler)
    , m_pasteboard(services.pasteboard)
    , m_ownApplicationID(services.ownApplicationID)
    , m_maxLibraryBytes(services.maxLibraryBytes)
    , m_settings(settings)
    , m_folder(QFileInfo(services.paths.applicationSupportFile(ClipboardLibrary::relativeFilePath())).path())
    , m_store(services.paths.applicationSupportFile(ClipboardLibrary::relativeFilePath()))
    , m_pendingStore(m_folder + QStringLiteral("/pending.json"), kMaxPendingBytes)
    , m_timer(services.scheduler.timer(Scheduler::Timer::Mode::repeating, [this] { pollPasteboard(); }))
    , m_capturePool(std::make_unique<QThreadPool>())
    , m_savePool(std::make_unique<QThreadPool>())
    , m_searchPool(std::make_unique<QThreadPool>())
{
    // Whatever was copied before we started is not ours to record.
    m_lastChangeCount = m_pasteboard.changeCount();

    // Clips and pictures are for the user's eyes only, also in folders made before us (an older
    // version, a copied home); a folder the user made read-only stays read-only, and its saves
    // say they cannot write there.
    for (const QString& folder : {m_folder, imageFolder(), textFolder()})
        static_cast<void>(pellandrine::closeFolderToOthers(folder));

    // One copy at a time, in the order they were made.
    m_capturePool->setMaxThreadCount(1);
    // Saves in the order they were asked for: the last one holds the last state. The load goes
    // first on the same worker, so no save can start before it.
    m_savePool->setMaxThreadCount(1);

    // Reading, decoding and cutting a large library (100,000 clips took seconds) holds up the
    // worker, not the start: the shelf fills once it is done.
    const QFileInfo file(m_store.url());
    const QFileInfo pending(m_pendingStore.url());
    if (file.exists() || file.isSymLink() || pending.exists() || pending.isSymLink()) {
        m_loading = true;
        BackgroundWork::run(
            this, m_savePool.get(),
            [store = m_store, pendingStore = m_pendingStore, texts = textFolder(), limit = historyLimit(),
             large = file.size() > kTrimAfterBytes, now = m_clock.now(), maxBytes = m_maxLibraryBytes,
             stop = m_stopLoading] {
                LoadedLibrary loaded = readLibrary(store, texts, limit, now, maxBytes, stop.get());
                if (!stop->load())
                    loaded.pending = readPending(pendingStore);
                // The file's text, its parse and the clips cut are gone by now, but the allocator
                // keeps their pages (150 MB for 100,000 clips): handed back to the system.
                if (large)
                    MemoryReturn::now();
                return loaded;
            },
            [this](const LoadedLibrary& loaded) { finishLoading(loaded); });
    }
    m_searchPool->setMaxThreadCount(1);
    // A long text copied while a search is typed is searched too.
    connect(this, &ClipboardModel::libraryChanged, this, &ClipboardModel::searchLongTexts);
}

ClipboardModel::~ClipboardModel()
{
    BackgroundWork::finish(m_capturePool, kCaptureIdle + std::chrono::milliseconds(500));
    // A quit during the load joins what was copied meanwhile to the file's clips when the load
    // ends within a moment; else it is written beside the library for the next start to join, so a
    // large library's load neither holds up the quit nor costs the copy.
    if (m_loading && m_savePool->waitForDone(int(kQuitLoadGrace.count())))
        BackgroundWork::deliver(this);
    if (m_loading)
        keepCopiedWhileLoading();
    // The last change reaches the file before we go: the pool runs in order, so this save follows
    // the one still running. Never over a load that has not finished: the file holds more than we do.
    if (m_saveAgain && !m_loading)
        m_savePool->start([work = saveWork()] { (void)work(); });
    // A load still running is stopped at its next clip (what was copied meanwhile is kept beside
    // the library by now) and its end waited for a moment: it reads what is ours to let go of.
    *m_stopLoading = true;
    BackgroundWork::finish(m_savePool, m_loading ? kQuitLoadGrace : std::chrono::milliseconds(10'000));
    ++*m_longSearch;
    BackgroundWork::finish(m_searchPool, std::chrono::milliseconds(2'000));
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

QString ClipboardModel::textFolder() const
{
    return m_folder + QStringLiteral("/Texts");
}

QString ClipboardModel::textPath(const QString& fileName) const
{
    return textFolder() + QLatin1Char('/') + fileName;
}

bool ClipboardModel::isImageFileName(const QString& name)
{
    return pellandrine::ClipFiles::isDigestName(name, pellandrine::ClipFiles::kImageSuffix);
}

std::optional<QString> ClipboardModel::wholeText(const ClipItem& item, QString* error) const
{
    if (!item.textFileName)
        return item.text;
    const StoreResult<QByteArray> bytes = pellandrine::ClipFiles::readChecked(
        textFolder(), *item.textFileName, pellandrine::ClipFiles::kTextSuffix, kMaxTextFileBytes);
    if (!bytes) {
        if (error)
            *error = bytes.error().describe();
        return std::nullopt;
    }
    return QString::fromUtf8(bytes.value());
}

std::optional<QString> ClipboardModel::currentText() const
{
    if (m_currentItemID.isNull())
        return std::nullopt;
    for (const ClipItem& item : m_library.items) {
        if (item.id != m_currentItemID)
            continue;
        switch (item.kind) {
        case ClipKind::text:
        case ClipKind::link:
        case ClipKind::color:
            return wholeText(item);
        case ClipKind::image:
        case ClipKind::file:
            return std::nullopt;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

QString ClipboardModel::storedText(const QString& path)
{
    const StoreResult<QByteArray> bytes = pellandrine::readRegularFile(path, kMaxTextFileBytes);
    return bytes ? QString::fromUtf8(bytes.value()) : QString();
}

// --- The library and its file -------------------------------------------------------------------

ClipItem ClipboardModel::newClip(ClipKind kind, std::optional<QString> text, std::optional<QString> imageFileName,
                                 std::optional<QString> source, QStringList filePaths) const
{
    ClipItem item;
    item.id = QUuid::createUuid();
    item.kind = kind;
    item.text = std::move(text);
    item.filePaths = std::move(filePaths);
    item.imageFileName = std::move(imageFileName);
    item.sourceBundleID = std::move(source);
    item.createdAt = m_clock.now();
    return item;
}

int ClipboardModel::historyLimit() const
{
    // A hand-edited setting may hold anything an integer can.
    return int(std::clamp<qint64>(m_settings.clipboardLimit(), kSmallestLimit, kLargestLimit));
}

void ClipboardModel::logTrim(qsizetype removed) const
{
    m_log.write(QStringLiteral("removed %1 clips beyond the history limit of %2").arg(removed).arg(historyLimit()),
                QStringLiteral("the library held more unpinned clips than the limit allows"));
}

void ClipboardModel::insert(ClipItem item)
{
    ClipboardLibrary library = m_library;
    const ClipItem added = item;
    const QList<ClipItem> removed = library.insert(std::move(item), historyLimit());
    // One clip going for the new one is the history at work; more is a library that held more than
    // the limit allows (a hand-edited file or setting), cut down now: said, with how many went.
    if (removed.size() > 1)
        logTrim(removed.size());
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

std::function<ClipboardModel::SaveOutcome()> ClipboardModel::saveWork() const
{
    // Encoding and writing the whole history costs in proportion to its size (a clip can be
    // megabytes long): the worker does it, from the library as it is now (Qt's containers share,
    // so the copy costs nothing here).
    return [store = m_store, stored = m_library, texts = textFolder(),
            forget = m_settings.clipboardForgetSensitive()]() mutable -> SaveOutcome {
        SaveOutcome outcome;
        stored.items.removeIf([forget](const ClipItem& item) { return staysInMemory(item, forget); });
        // A long text goes to its own file before the library names it; one that cannot be written
        // stays in the library file whole, so nothing is lost either way.
        for (ClipItem& item : stored.items) {
            if (!item.hasLongInlineText())
                continue;
            QString error;
            const std::optional<QString> name
                = pellandrine::ClipFiles::store(texts, item.text->toUtf8(), pellandrine::ClipFiles::kTextSuffix, &error);
            if (!name)
                continue;
            outcome.moved.append({item.id, *item.text, *name});
            item.text = ClipItem::head(QStringView(*item.text));
            item.textFileName = name;
        }
        const auto error = store.save(stored);
        // Writing a large history (a long clip in it) leaves its encoding's pages to the allocator.
        if (QFileInfo(store.url()).size() > kTrimAfterBytes)
            MemoryReturn::now();
        if (error)
            outcome.error = error->describe();
        return outcome;
    };
}

void ClipboardModel::keepHeadsOfMoved(const QList<MovedText>& moved)
{
    bool changed = false;
    for (const MovedText& text : moved) {
        for (ClipItem& item : m_library.items) {
            if (item.id != text.id || item.textFileName || item.text != text.text)
                continue;
            item.text = ClipItem::head(QStringView(text.text));
            item.textFileName = text.fileName;
            changed = true;
        }
    }
    if (changed)
        emit libraryChanged();
}

ClipboardModel::LoadedLibrary ClipboardModel::readLibrary(const pellandrine::JSONFileStore& store,
                                                          const QString& textFolder, int limit, const QDateTime& now,
                                                          qint64 maxBytes, const std::atomic<bool>* stop)
{
    LoadedLibrary result;
    if (!QFileInfo(store.url()).exists() && !QFileInfo(store.url()).isSymLink()) {
        result.library = ClipboardLibrary{};
        return result;
    }
    pellandrine::ClipboardLibraryFile::Read read
        = pellandrine::ClipboardLibraryFile::read(store.url(), textFolder, limit, maxBytes, stop);
    if (!read.library) {
        result.error = read.error;
        result.tooLarge = read.tooLarge;
        return result;
    }
    for (const QString& failure : std::as_const(read.textFailures))
        result.logLines.append({QStringLiteral("cannot keep a long clip's text in its own file"), failure});
    const QStringList& dropped = read.dropped;
    // A damaged clip costs that clip: the file as it was is copied aside before the next save
    // writes the history without it.
    if (!dropped.isEmpty()) {
        const QString reason = QStringLiteral("left out %1 damaged %2: %3")
                                   .arg(dropped.size())
                                   .arg(dropped.size() == 1 ? QStringLiteral("clip") : QStringLiteral("clips"))
                                   .arg(QStringList(dropped.mid(0, 5)).join(QStringLiteral("; ")));
        result.keptCopy = pellandrine::keepCopyAside(store.url(), reason, now,
                                                     [&result](const QString& what, const QString& error) {
                                                         result.logLines.append({what, error});
                                                     })
                              .value_or(QString());
        result.droppedCount = dropped.size();
    }
    // A library past the limit (a hand-edited file or setting: 100,000 clips took the shelf's
    // previews, counts and rows tens of seconds to build) was cut during the read, before anything
    // walks its clips.
    result.removedCount = read.removedCount;
    result.removedWithImages = std::move(read.removed);
    result.textsMoved = read.textsMoved;
    result.library = std::move(read.library);
    return result;
}

StoreResult<std::optional<ClipboardLibrary>> ClipboardModel::readPending(const pellandrine::JSONFileStore& store)
{
    auto raw = store.read();
    if (!raw)
        return raw.error();
    if (!raw.value())
        return std::optional<ClipboardLibrary>();
    QString why;
    std::optional<ClipboardLibrary> pending = ClipboardLibrary::fromJson(*raw.value(), &why);
    if (!pending)
        return pellandrine::StoreError{pellandrine::StoreError::Kind::Decode, store.url() + QStringLiteral(": ") + why};
    return std::optional<ClipboardLibrary>(std::move(pending));
}

void ClipboardModel::keepCopiedWhileLoading()
{
    ClipboardLibrary copied = m_library;
    const bool forget = m_settings.clipboardForgetSensitive();
    copied.items.removeIf([forget](const ClipItem& item) { return staysInMemory(item, forget); });
    if (copied.items.isEmpty() && copied.collections.isEmpty())
        return;
    // Joined after what an earlier quit left there, as the next start joins them: oldest first.
    if (const auto earlier = readPending(m_pendingStore); earlier && earlier.value()) {
        ClipboardLibrary joined = *earlier.value();
        for (auto clip = copied.items.crbegin(); clip != copied.items.crend(); ++clip)
            static_cast<void>(joined.insert(*clip, kLargestLimit));
        for (const pellandrine::ClipCollection& collection : std::as_const(copied.collections))
            joined.collections.append(collection);
        copied = std::move(joined);
    }
    if (const auto error = m_pendingStore.save(copied))
        m_log.write(QStringLiteral("cannot keep the clips copied while the history loaded"), error->describe());
}

void ClipboardModel::finishLoading(const LoadedLibrary& loaded)
{
    // A read stopped by the quit says nothing about the file, which stays as it is.
    if (m_stopLoading->load())
        return;
    m_loading = false;
    for (const auto& [what, error] : loaded.logLines)
        m_log.write(what, error);
    // Clips an earlier quit kept while its load ran: older than anything copied in this run.
    if (!loaded.pending) {
        pellandrine::setAsideUnreadable(m_pendingStore.url(), loaded.pending.error().describe(), m_clock.now(),
                                        m_log.failureLog());
    } else if (loaded.pending.value()) {
        ClipboardLibrary meanwhile = *loaded.pending.value();
        for (auto clip = m_library.items.crbegin(); clip != m_library.items.crend(); ++clip)
            static_cast<void>(meanwhile.insert(*clip, kLargestLimit));
        for (const pellandrine::ClipCollection& collection : std::as_const(m_library.collections))
            if (std::none_of(meanwhile.collections.cbegin(), meanwhile.collections.cend(),
                             [&](const pellandrine::ClipCollection& known) { return known.id == collection.id; }))
                meanwhile.collections.append(collection);
        m_library = std::move(meanwhile);
        emit libraryChanged();
        m_pendingUnsaved = true;
        m_saveAgain = true;
    }
    if (!loaded.library) {
        m_log.write(QStringLiteral("cannot read clipboard library"), loaded.error);
        // Out of the way before any save could replace it: the user's clips may still be in there.
        // A link whose target is gone counts too (QFileInfo::exists follows it): left in place, it
        // would make every save of this run fail.
        const QFileInfo file(m_store.url());
        if (file.exists() || file.isSymLink()) {
            if (const std::optional<QString> kept = pellandrine::setAsideUnreadable(
                    m_store.url(), loaded.error, m_clock.now(), m_log.failureLog()))
                setSkippedNotice(
                    loaded.tooLarge
                        ? QStringLiteral("The clipboard history is too large to read; it was kept as %1.").arg(*kept)
                        : QStringLiteral("The clipboard history could not be read; it was kept as %1.").arg(*kept));
        }
        if (m_saveAgain)
            save();
        return;
    }
    if (!loaded.keptCopy.isEmpty())
        setSkippedNotice(QStringLiteral("Left out %1 of the history; the file as it was is kept as %2.")
                             .arg(loaded.droppedCount == 1 ? QStringLiteral("a damaged clip")
                                                           : QStringLiteral("%1 damaged clips").arg(loaded.droppedCount),
                                  loaded.keptCopy));
    ClipboardLibrary library = *loaded.library;
    QList<ClipItem> removed = loaded.removedWithImages;
    // What was copied while the file was read joins its clips as any copy would, oldest first.
    const bool copiedMeanwhile = !m_library.items.isEmpty();
    for (auto clip = m_library.items.crbegin(); clip != m_library.items.crend(); ++clip)
        removed += library.insert(*clip, historyLimit());
    for (const pellandrine::ClipCollection& collection : std::as_const(m_library.collections))
        if (std::none_of(library.collections.cbegin(), library.collections.cend(),
                         [&](const pellandrine::ClipCollection& known) { return known.id == collection.id; }))
            library.collections.append(collection);
    const bool currentIsNewest = m_currentItemID.isNull() || (copiedMeanwhile && m_currentItemID == m_library.items.first().id);
    if (loaded.removedCount > 0)
        logTrim(loaded.removedCount);
    setLibrary(std::move(library));
    if (currentIsNewest)
        setCurrentItemID(m_library.items.isEmpty() ? QUuid() : m_library.items.first().id);
    pruneImages(removed);
    // The clips that are in now were not there for the ageing rule until now.
    m_lastExpiryCheck.reset();
    // The cut is written back, so the next start reads only what the history keeps.
    if (loaded.removedCount > 0 || loaded.droppedCount > 0 || loaded.textsMoved || m_saveAgain || copiedMeanwhile)
        save();
}

void ClipboardModel::save()
{
    if (m_loading) {
        m_saveAgain = true;
        return;
    }
    if (m_saving) {
        m_saveAgain = true;
        return;
    }
    m_saving = true;
    m_saveAgain = false;
    QElapsedTimer saving;
    saving.start();
    BackgroundWork::run(this, m_savePool.get(), saveWork(),
                        [this, saving, clips = m_library.items.size(),
                         joinsPending = std::exchange(m_pendingUnsaved, false)](const SaveOutcome& outcome) {
        m_saving = false;
        const std::optional<QString>& error = outcome.error;
        keepHeadsOfMoved(outcome.moved);
        // The clips kept at the last quit are in the library's file now; until then they stay.
        if (joinsPending && !error)
            QFile::remove(m_pendingStore.url());
        else if (joinsPending)
            m_pendingUnsaved = true;
        qCDebug(lcClipboard).nospace() << "history " << (error ? "not saved" : "saved") << ": " << clips
                                       << " clips, " << saving.elapsed() << " ms";
        if (error)
            m_log.saveFailed(m_store.url(), QStringLiteral("cannot save clipboard library"), *error, this,
                             [this] { save(); });
        else
            m_log.saved(m_store.url());
        if (m_saveAgain)
            save();
    });
}

void ClipboardModel::finishSaving()
{
    // Each save's outcome (a failure's log line, the save that follows it) reaches the main
    // thread's queue; deliver it, until no save is left.
    while (m_saving || m_loading) {
        m_savePool->waitForDone();
        BackgroundWork::deliver(this);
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

bool ClipboardModel::keepUnsavedImage(const QString& fileName, const QByteArray& png, const QString& error)
{
    if (!isImageFileName(fileName))
        return false;
    if (!m_unsavedImages.contains(fileName)) {
        qint64 waiting = png.size();
        for (const QByteArray& other : std::as_const(m_unsavedImages))
            waiting += other.size();
        // The disk may stay full for hours while pictures keep being copied: what waits for room
        // is bounded, and a picture beyond it is not recorded rather than held without end.
        if (m_unsavedImages.size() >= kMaxUnsavedImages || waiting > kMaxUnsavedImageBytes) {
            if (!m_unsavedImagesRefused) {
                m_unsavedImagesRefused = true;
                m_log.write(QStringLiteral("cannot keep a copied picture"),
                            QStringLiteral("%1 pictures already wait for room to be saved").arg(m_unsavedImages.size()));
            }
            setSkippedNotice(QStringLiteral("Skipped a picture: %1 copied pictures already wait for room on the disk.")
                                 .arg(m_unsavedImages.size()));
            return false;
        }
    }
    m_unsavedImages.insert(fileName, png);
    m_log.saveFailed(imagePath(fileName), QStringLiteral("cannot save clipboard image"), error, this,
                     [this] { writeUnsavedImages(); });
    return true;
}

void ClipboardModel::writeUnsavedImages()
{
    if (m_writingImages || m_unsavedImages.isEmpty())
        return;
    m_writingImages = true;
    using Outcomes = QList<QPair<QString, QString>>;
    // On the save worker, before any save of the library asked for after it.
    BackgroundWork::run(
        this, m_savePool.get(),
        [folder = imageFolder(), images = m_unsavedImages] {
            Outcomes outcomes;
            for (auto it = images.cbegin(); it != images.cend(); ++it) {
                QString error;
                static_cast<void>(ClipCapture::storeImage(folder, it.value(), &error));
                outcomes.append({it.key(), error});
            }
            return outcomes;
        },
        [this](const Outcomes& outcomes) {
            m_writingImages = false;
            for (const auto& [name, error] : outcomes) {
                if (!error.isEmpty()) {
                    if (m_unsavedImages.contains(name))
                        m_log.saveFailed(imagePath(name), QStringLiteral("cannot save clipboard image"), error, this,
                                         [this] { writeUnsavedImages(); });
                    continue;
                }
                // There is room again: a picture refused later is said again.
                m_unsavedImagesRefused = false;
                // Its clip went while the file was written: the file goes too.
                if (!m_unsavedImages.remove(name))
                    pruneImages({newClip(ClipKind::image, std::nullopt, name, std::nullopt)});
                m_log.saved(imagePath(name));
            }
        });
}

pellandrine::StoreResult<QByteArray> ClipboardModel::imageBytes(const QString& fileName) const
{
    const auto waiting = m_unsavedImages.constFind(fileName);
    if (waiting != m_unsavedImages.cend())
        return waiting.value();
    return pellandrine::readRegularFile(imagePath(fileName), ClipThumbnailProvider::maxFileBytes);
}

void ClipboardModel::pruneImages(const QList<ClipItem>& removed, const QList<ClipItem>& alsoKept)
{
    // Clips of the file not read yet may name the same pictures.
    if (m_loading)
        return;
    // A clip waiting in the undo window still needs its picture: undo brings it back.
    const auto namedBy = [&](std::optional<QString> ClipItem::*file) {
        return fileNames(m_library.items, file) | fileNames(m_removedForUndo, file) | fileNames(alsoKept, file);
    };
    const QSet<QString> named = namedBy(&ClipItem::imageFileName);
    // A long text's file likewise.
    const QSet<QString> namedTexts = namedBy(&ClipItem::textFileName);
    for (const QString& name : fileNames(removed, &ClipItem::textFileName))
        if (!namedTexts.contains(name) && pellandrine::ClipFiles::isDigestName(name, pellandrine::ClipFiles::kTextSuffix))
            QFile::remove(textPath(name));
    for (const QString& name : fileNames(removed, &ClipItem::imageFileName)) {
        if (named.contains(name) || !isImageFileName(name))
            continue;
        QFile::remove(imagePath(name));
        // A picture still waiting for room is no longer wanted: nothing is left to save.
        if (m_unsavedImages.remove(name))
            m_log.saved(imagePath(name));
    }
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

void ClipboardModel::setSkippedNotice(const QString& notice)
{
    if (m_skippedNotice == notice)
        return;
    m_skippedNotice = notice;
    emit skippedNoticeChanged();
}

void ClipboardModel::setUndoableCount(int count)
{
    if (m_undoableCount == count)
        return;
    m_undoableCount = count;
    emit undoableCountChanged();
}

} // namespace quorvelle
