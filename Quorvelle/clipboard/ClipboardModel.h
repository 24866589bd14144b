#pragma once

#include "platform/Scheduler.h"

#include <PellandrineCore/clipboard/ClipFilter.h>
#include <PellandrineCore/clipboard/ClipItem.h>
#include <PellandrineCore/clipboard/ClipboardLibrary.h>
#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QThreadPool>
#include <QtCore/QUuid>
#include <QtCore/QVariant>

#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <atomic>
#include <memory>
#include <optional>

namespace quorvelle {

class ClipboardPreferences;
class Clock;
class Pasteboard;
class Paths;
class SystemLog;

// The clipboard history: the clip library in memory and in its file, the watcher that records
// every new copy on the clipboard, writing clips back, deletion with a short undo window and the
// retention rule, pins and collections, and the shelf's filter, search text and keyboard focus.
// One instance for the life of the process, on the main thread. Observers hear of a property only
// when its value changes.
class ClipboardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
    // Null when no known clip is on the clipboard.
    Q_PROPERTY(QUuid currentItemID READ currentItemID NOTIFY currentItemIDChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // Null when nothing has the keyboard focus.
    Q_PROPERTY(QUuid focusedItemID READ focusedItemID WRITE setFocusedItemID NOTIFY focusedItemIDChanged)
    Q_PROPERTY(int undoableCount READ undoableCount NOTIFY undoableCountChanged)
    // Says why the last copy on the clipboard is not in the history when it could not be read
    // (its owner stopped sending it, or it is too large), or that the history's file could not be
    // read at start and where it was kept; empty once a later copy is read.
    Q_PROPERTY(QString skippedNotice READ skippedNotice NOTIFY skippedNoticeChanged)
    // For the bar's tile: the clips of the library, pinned and collected ones included, and the
    // newest clip's text (undefined for an image clip or an empty history).
    Q_PROPERTY(int clipCount READ clipCount NOTIFY libraryChanged)
    Q_PROPERTY(QVariant newestText READ newestText NOTIFY libraryChanged)
    Q_PROPERTY(QObject* settings READ settingsObject CONSTANT)
public:
    struct Services {
        Paths& paths;
        SystemLog& log;
        Clock& clock;
        Scheduler& scheduler;
        Pasteboard& pasteboard;
        // The desktop-file id our own clips carry as their source; empty for none.
        QString ownApplicationID;
        // What the library's file may weigh (kMaxLibraryBytes).
        qint64 maxLibraryBytes = kMaxLibraryBytes;
    };

    static constexpr std::chrono::milliseconds kPollInterval{500};
    static constexpr std::chrono::milliseconds kUndoWindow{6000};
    // How long the owner of a copy may send nothing before the copy is skipped; a large copy that
    // keeps coming takes as long as it takes, up to the size the reader takes.
    static constexpr std::chrono::milliseconds kCaptureIdle{1000};
    static constexpr qint64 kRetentionInterval = 300;
    static constexpr qint64 kDay = 86'400;
    static constexpr qint64 kSensitiveAge = 3'600;
    // The smallest history the settings offer. A hand-edited limit below it ("-1" written for "no
    // limit", a 0) would otherwise delete every unpinned clip, the new copy included, at the next
    // copy: it counts as this smallest one instead.
    static constexpr int kSmallestLimit = 50;
    // The largest history the settings offer. A hand-edited limit above it (100,000) would keep a
    // library that takes seconds and hundreds of megabytes to load, encode and save at every copy:
    // it counts as this largest one instead.
    static constexpr int kLargestLimit = 2000;
    // How long a quit waits for the library's load to end, so that what was copied meanwhile joins
    // it; past that it is kept in a file beside the library (pending.json), which the next load joins.
    static constexpr std::chrono::milliseconds kQuitLoadGrace{2000};
    // What that file may weigh: a few large copies made while a load ran.
    static constexpr qint64 kMaxPendingBytes = qint64(1) << 30;
    // What the library's file may weigh. Its long texts are kept in files of their own, so only a
    // history written by an older version comes near it; past it (or past the memory its walk
    // needs) the file is set aside whole and the shelf says so, never read in part.
    static constexpr qint64 kMaxLibraryBytes = qint64(2) << 30;
    // A text file of ours larger than this is not a clip's: a copy is at most 64 MB of UTF-8.
    static constexpr qint64 kMaxTextFileBytes = qint64(256) << 20;

    // Loads the library file on a worker, cut down to the history limit (the cut logged and
    // saved); what is copied meanwhile joins it. An unreadable one is logged and moved aside, and
    // the model starts empty. Whatever is on the clipboard now is taken as seen and never recorded.
    ClipboardModel(const Services& services, ClipboardPreferences& settings, QObject* parent = nullptr);
    ~ClipboardModel() override;

    [[nodiscard]] const pellandrine::ClipboardLibrary& library() const { return m_library; }
    [[nodiscard]] QUuid currentItemID() const { return m_currentItemID; }
    [[nodiscard]] ClipboardPreferences& settings() const { return m_settings; }
    [[nodiscard]] int clipCount() const { return int(m_library.items.size()); }
    [[nodiscard]] QVariant newestText() const;
    [[nodiscard]] QObject* settingsObject() const;
    [[nodiscard]] QString libraryPath() const { return m_store.url(); }
    [[nodiscard]] QString imageFolder() const;
    // Where long texts are kept, beside the pictures.
    [[nodiscard]] QString textFolder() const;
    [[nodiscard]] QString textPath(const QString& fileName) const;
    // The whole text of a clip: read from its file when it is kept in one (nothing, with `error`
    // set, when that file is missing or no longer holds what was stored), else the text itself.
    [[nodiscard]] std::optional<QString> wholeText(const pellandrine::ClipItem& item, QString* error = nullptr) const;
    // The whole text of the current clip when it is a text, link or colour clip; nothing without
    // a current clip, or for an image or file. Changes with the library and the current clip.
    [[nodiscard]] std::optional<QString> currentText() const;

    // Watching: the poll every half second, started once at launch.
    void start();
    // One look at the clipboard: runs the retention rule when due, and when the change counter
    // moved, reads the content on a worker and records it once read. A change that cannot be read
    // counts as seen; one whose owner falls silent, or that is too large, is skipped, logged (once
    // per owner) and told in `skippedNotice`.
    void pollPasteboard();
    // A copy is being read.
    [[nodiscard]] bool isCapturing() const;
    // Adds a clip through the library's insert rule (folding an earlier copy of the same content,
    // trimming the history to its limit), drops the images nothing names any more, and saves.
    void insert(pellandrine::ClipItem item);
    // Writes the library file on a worker; a failure is logged and the next save tries again.
    // While one save runs, later changes make one more save of the library as it is then: a
    // history of large clips changed many times in a row is not written once per change.
    void save();
    // The library file is still being read.
    [[nodiscard]] bool isLoading() const { return m_loading; }
    // Waits for the load and the saves asked for so far to reach the file (and their failures the log).
    void finishSaving();

    // The image file of a clip by its name in the image folder.
    [[nodiscard]] QString imagePath(const QString& fileName) const;
    // Stores PNG bytes under the name of their digest (kept when already there); the file name, or
    // nothing when the file could not be written (logged).
    [[nodiscard]] std::optional<QString> saveClipImage(const QByteArray& png);
    // Keeps the PNG bytes of a picture that could not be written (a full disk, a read-only folder)
    // under its file name, logs and tells it once, and writes it once there is room, as the
    // library itself is saved again. At most kMaxUnsavedImages pictures of kMaxUnsavedImageBytes
    // in all wait so: false, the shelf told why (and the log once until a picture is written), for
    // a picture beyond that, whose clip is then not recorded.
    [[nodiscard]] bool keepUnsavedImage(const QString& fileName, const QByteArray& png, const QString& error);
    static constexpr qsizetype kMaxUnsavedImages = 8;
    static constexpr qint64 kMaxUnsavedImageBytes = 32 * 1024 * 1024;
    // Pictures of clips waiting in memory for their file to be written.
    [[nodiscard]] int unsavedImageCount() const { return int(m_unsavedImages.size()); }
    // Writes the pictures waiting in memory, on the save worker (SaveWatch's retry).
    void writeUnsavedImages();
    // Deletes the image files of clips that left the library, unless a clip of the library, of
    // the undo window or of `alsoKept` still names them.
    void pruneImages(const QList<pellandrine::ClipItem>& removed, const QList<pellandrine::ClipItem>& alsoKept = {});

    // Puts the clip on the clipboard as it is; the library does not change. It becomes the current
    // clip, and the watcher does not record our own write. A long text whose file cannot be read
    // is not put there (the shelf says why).
    void copy(const pellandrine::ClipItem& item);
    // Records the clip, then puts it on the clipboard and focuses it; returns the clip written (an
    // earlier clip of the same content keeps its id). When the history's limit left no room for
    // it, it is written all the same, without becoming the current clip: never another clip.
    pellandrine::ClipItem insertAndCopy(pellandrine::ClipItem item);
    // Records the trimmed text as our own clip and puts it on the clipboard; the clip written, or
    // nothing for blank text.
    std::optional<pellandrine::ClipItem> copyText(const QString& text);
    // Records "#RRGGBB" of the colour as our own colour clip and puts it on the clipboard; the clip
    // written, or nothing for an invalid colour.
    std::optional<pellandrine::ClipItem> copyColor(const QColor& color);
    // Puts pinned clip n (1 to 9, in library order) on the clipboard and returns it; nothing for
    // any other n.
    std::optional<pellandrine::ClipItem> copyPinned(int n);

    // Identifiers and lists are taken by value: a caller may hand in parts of `library`, which
    // these operations replace.
    //
    // Removes the clips and saves; clears the current and the focused clip when they go. With
    // `undoable`, they can be brought back for six seconds (only the last such deletion).
    void deleteItems(QList<pellandrine::ClipItem> items, bool undoable);
    void deleteItems(QList<QUuid> ids, bool undoable);
    // Puts the clips of the open undo window back at their places by time, and saves. The clip that
    // was on the clipboard when it was deleted is marked current again while the clipboard still
    // holds it.
    Q_INVOKABLE void undoDelete();
    // Closes the undo window for good.
    void commitDelete();
    [[nodiscard]] int undoableCount() const { return m_undoableCount; }
    // Runs the retention rule when more than five minutes passed since it last ran.
    void applyRetentionIfDue();
    // Removes every clip that is neither pinned nor in a collection, without undo.
    Q_INVOKABLE void clearHistory();

    [[nodiscard]] QList<pellandrine::ClipItem> pinnedItems() const;
    // 1 to 9 for the first nine pinned clips; nothing for others.
    [[nodiscard]] std::optional<int> pinNumber(const pellandrine::ClipItem& item) const;
    // The ids of the clips that have a number, the first nine pinned ones, in their numbers' order.
    [[nodiscard]] QList<QUuid> numberedPins() const;
    void togglePin(QUuid itemID);
    void toggleCollection(QUuid itemID, QUuid collectionID);
    // Nothing for a name that is blank after trimming spaces and tabs.
    void createCollection(const QString& name);
    void renameCollection(QUuid collectionID, const QString& name);
    void deleteCollection(QUuid collectionID);

    [[nodiscard]] const pellandrine::ClipFilter& filter() const { return m_filter; }
    void setFilter(const pellandrine::ClipFilter& filter);
    [[nodiscard]] const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    // The clips that pass the filter and the search text, newest first.
    [[nodiscard]] QList<pellandrine::ClipItem> filteredItems() const;

    [[nodiscard]] QUuid focusedItemID() const { return m_focusedItemID; }
    void setFocusedItemID(const QUuid& id);
    // Moves the focus by `step` within the filtered clips, clamped at both ends; without a focus a
    // step forward starts at the first clip and a step back at the last.
    Q_INVOKABLE void moveFocus(int step);
    [[nodiscard]] std::optional<pellandrine::ClipItem> focusedItem() const;

    [[nodiscard]] const QString& skippedNotice() const { return m_skippedNotice; }

signals:
    void libraryChanged();
    void currentItemIDChanged();
    void filterChanged();
    void queryChanged();
    void focusedItemIDChanged();
    void undoableCountChanged();
    void skippedNoticeChanged();
    // The search of the long texts for the query is done: filteredItems() now holds their clips.
    void longTextsSearched();

private:
    // Searches the texts too long to search at each keystroke for the query, on the search worker;
    // their clips are left out of filteredItems() until it is done.
    void searchLongTexts();
    // Writes the clip's content to the clipboard, which the watcher then does not record; false,
    // the clipboard left as it was and the shelf told why, when its text file cannot be read.
    bool writeToPasteboard(const pellandrine::ClipItem& item);
    void setLibrary(pellandrine::ClipboardLibrary library);
    void setCurrentItemID(const QUuid& id);
    void setUndoableCount(int count);
    void setSkippedNotice(const QString& notice);
    // Closes the undo window; its pictures stay while `stillNamed` name them.
    void closeUndoWindow(const QList<pellandrine::ClipItem>& stillNamed);
    // Clips that must not reach the disk: text that looks like a secret, pinned or not, while the
    // setting to forget such text is on.
    [[nodiscard]] static bool staysInMemory(const pellandrine::ClipItem& item, bool forgetSensitive);
    // Names from another program become paths under our image folder only when they are our own form.
    [[nodiscard]] static bool isImageFileName(const QString& name);
    // A long text a save moved to its own file: the clip's id, the text it had then, the file.
    struct MovedText {
        QUuid id;
        QString text;
        QString fileName;
    };
    struct SaveOutcome {
        std::optional<QString> error;
        QList<MovedText> moved;
    };
    // The work of one save of the library as it is now: long texts go to their own files first, and
    // the library file names them.
    [[nodiscard]] std::function<SaveOutcome()> saveWork() const;
    // The clips whose long texts a save moved to their files keep only their heads in memory, while
    // their text is still the one moved.
    void keepHeadsOfMoved(const QList<MovedText>& moved);
    // A text file's content for a search; empty when it cannot be read.
    [[nodiscard]] static QString storedText(const QString& path);
    [[nodiscard]] pellandrine::ClipItem newClip(pellandrine::ClipKind kind, std::optional<QString> text,
                                                std::optional<QString> imageFileName,
                                                std::optional<QString> source, QStringList filePaths = {}) const;
    [[nodiscard]] int historyLimit() const;
    // The library as read on the worker, already cut to the limit.
    struct LoadedLibrary {
        std::optional<pellandrine::ClipboardLibrary> library;
        // Why it could not be read, and whether because it is larger than what may be held.
        QString error;
        bool tooLarge = false;
        // Long texts went to their own files: the library file is written again without them.
        bool textsMoved = false;
        qsizetype removedCount = 0;
        // The clips the cut took that name a picture or a text file, for the file to go too.
        QList<pellandrine::ClipItem> removedWithImages;
        // Damaged clips left out, and where the file as it was is kept then.
        qsizetype droppedCount = 0;
        QString keptCopy;
        // What the worker has to say, for the log on the main thread.
        QList<QPair<QString, QString>> logLines;
        // The clips a quit during an earlier load kept beside the library.
        pellandrine::StoreResult<std::optional<pellandrine::ClipboardLibrary>> pending
            = std::optional<pellandrine::ClipboardLibrary>();
    };
    [[nodiscard]] static pellandrine::StoreResult<std::optional<pellandrine::ClipboardLibrary>>
    readPending(const pellandrine::JSONFileStore& store);
    // At a quit before the load ended: writes what was copied meanwhile beside the library.
    void keepCopiedWhileLoading();
    [[nodiscard]] static LoadedLibrary readLibrary(const pellandrine::JSONFileStore& store, const QString& textFolder,
                                                   int limit, const QDateTime& now, qint64 maxBytes,
                                                   const std::atomic<bool>* stop);
    // Joins what was copied during the load to the clips read, logs and writes back the cut.
    void finishLoading(const LoadedLibrary& loaded);
    // The log line of a trim that took more than the history's ordinary one clip.
    void logTrim(qsizetype removed) const;
    // The PNG bytes of a clip's picture: from memory while its file waits to be written, else read
    // from the file.
    [[nodiscard]] pellandrine::StoreResult<QByteArray> imageBytes(const QString& fileName) const;

    Paths& m_paths;
    SystemLog& m_log;
    Clock& m_clock;
    Scheduler& m_scheduler;
    Pasteboard& m_pasteboard;
    QString m_ownApplicationID;
    qint64 m_maxLibraryBytes;
    ClipboardPreferences& m_settings;

    pellandrine::ClipboardLibrary m_library;
    QUuid m_currentItemID;
    pellandrine::ClipFilter m_filter;
    QString m_query;
    QUuid m_focusedItemID;
    int m_undoableCount = 0;
    QString m_folder;
    pellandrine::JSONFileStore m_store;
    pellandrine::JSONFileStore m_pendingStore;
    // The clips kept at the last quit were joined and wait for a save to reach the library's file.
    bool m_pendingUnsaved = false;
    qint64 m_lastChangeCount = 0;
    const std::unique_ptr<Scheduler::Timer> m_timer;
    std::unique_ptr<QThreadPool> m_capturePool;
    std::unique_ptr<QThreadPool> m_savePool;
    // One search at a time, its folding of characters learnt once.
    std::unique_ptr<QThreadPool> m_searchPool;
    // The long texts that hold the query, and the query they were searched for.
    QSet<QUuid> m_longMatches;
    QString m_longMatchesQuery;
    // The latest search asked for: a search no longer wanted does not start.
    std::shared_ptr<std::atomic<quint64>> m_longSearch = std::make_shared<std::atomic<quint64>>(0);
    bool m_capturing = false;
    // The file is being read: nothing is saved over it, and no picture is deleted, until it is in.
    bool m_loading = false;
    // Set at a quit: the read ends at its next clip.
    std::shared_ptr<std::atomic<bool>> m_stopLoading = std::make_shared<std::atomic<bool>>(false);
    bool m_saving = false;
    // A change came while a save ran: it is written once that save is done.
    bool m_saveAgain = false;
    // Owners already logged, with what they did.
    QSet<QString> m_skippingOwners;
    QString m_skippedNotice;
    QList<pellandrine::ClipItem> m_removedForUndo;
    // Moves with every undo window, so the timer of a window already closed does nothing.
    quint64 m_undoGeneration = 0;
    bool m_undoOpen = false;
    // The current clip the open undo window took away, and the clipboard's change count then.
    QUuid m_undoCurrent;
    qint64 m_undoChangeCount = 0;
    // Pictures that could not be written yet, by file name.
    QHash<QString, QByteArray> m_unsavedImages;
    // A picture was refused for want of room since the last one was written (logged once).
    bool m_unsavedImagesRefused = false;
    bool m_writingImages = false;
    // Nothing until the rule first runs: the first poll runs it.
    std::optional<QDateTime> m_lastExpiryCheck;
};

} // namespace quorvelle
