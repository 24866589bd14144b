#pragma once

#include <PellandrineCore/clipboard/ClipFilter.h>
#include <PellandrineCore/clipboard/ClipItem.h>

#include <QtCore/QDateTime>
#include "ClipListModel.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QUuid>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace quorvelle {

class Clock;
class ClipboardModel;
class Scheduler;
class ScreenTools;

// The clipboard history as the shelf's views read it: clips as plain maps ({ id, kind, text,
// imageFileName, sourceBundleID, createdAt, isPinned, collectionIDs }), filters as keys ("all",
// "pinned", "kind:<kind>", "collection:<id>"), the chip counts and pin numbers as maps, and the
// actions of the cards, chips, tools and clear menu, each carried out by the model.
class ShelfClipboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shelf's controller")
    Q_PROPERTY(QVariantList collections READ collections NOTIFY libraryChanged)
    Q_PROPERTY(int clipCount READ clipCount NOTIFY libraryChanged)
    // Clips each chip's filter selects from the whole library, without the search text.
    Q_PROPERTY(QVariantMap counts READ counts NOTIFY libraryChanged)
    // The hot-key number (1 to 9) of the first nine pinned clips, by id.
    Q_PROPERTY(QVariantMap pinNumbers READ pinNumbers NOTIFY libraryChanged)
    Q_PROPERTY(QStringList peekSources READ peekSources NOTIFY libraryChanged)
    // The clips the filter and search select, for the shelf's strip, each with its "cardText" and
    // the "previousCreatedAt" of the clip before it (none for the first); a change of the history
    // changes the rows of the clips it touched and of their new neighbours only.
    Q_PROPERTY(ClipListModel* filteredModel READ filteredModel CONSTANT)
    Q_PROPERTY(QString filterKey READ filterKey NOTIFY filterKeyChanged)
    // "Clear All Images" and the like while the filter shows one kind; empty otherwise.
    Q_PROPERTY(QString clearKindTitle READ clearKindTitle NOTIFY filterKeyChanged)
    Q_PROPERTY(QString currentItemID READ currentItemID NOTIFY currentItemIDChanged)
    Q_PROPERTY(QString focusedItemID READ focusedItemID NOTIFY focusedItemIDChanged)
    Q_PROPERTY(int undoableCount READ undoableCount NOTIFY undoableCountChanged)
    // Why the last copy is not on the shelf; empty when it is.
    Q_PROPERTY(QString skippedNotice READ skippedNotice NOTIFY skippedNoticeChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString imageFolder READ imageFolder CONSTANT)
    Q_PROPERTY(bool canPickColor READ canPickColor NOTIFY canPickColorChanged)
    // The moment the clips' ages and day labels are told from: the time the shelf was shown, then
    // each second while it stays shown; it stands still while the shelf is hidden.
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
public:
    // How often the ages move on while the shelf is shown.
    static constexpr std::chrono::milliseconds ageInterval { 1000 };

    ShelfClipboard(ClipboardModel& model, ScreenTools& screenTools, const Clock& clock, Scheduler& scheduler,
        QObject* parent = nullptr);

    [[nodiscard]] ClipboardModel& model() { return m_model; }

    [[nodiscard]] QVariantList collections() const;
    [[nodiscard]] int clipCount() const;
    [[nodiscard]] QVariantMap counts() const;
    [[nodiscard]] QVariantMap pinNumbers() const;
    [[nodiscard]] QStringList peekSources() const;
    [[nodiscard]] ClipListModel* filteredModel() { return &m_filteredModel; }
    [[nodiscard]] QString filterKey() const;
    [[nodiscard]] QString clearKindTitle() const;
    [[nodiscard]] QString currentItemID() const;
    [[nodiscard]] QString focusedItemID() const;
    [[nodiscard]] int undoableCount() const;
    [[nodiscard]] QString skippedNotice() const;
    [[nodiscard]] QString query() const;
    void setQuery(const QString& query);
    [[nodiscard]] QString imageFolder() const;
    [[nodiscard]] bool canPickColor() const;
    [[nodiscard]] QDateTime now() const { return m_now; }
    // The shelf's content is shown (its ages follow the clock) or hidden (no timer runs).
    void setShown(bool shown);

    // A clip as the views take it.
    [[nodiscard]] static QVariantMap toMap(const pellandrine::ClipItem& clip);
    // The clip of the library with this id (as the views write it), or the clip a tool made last
    // when the history had no room to keep it.
    [[nodiscard]] std::optional<pellandrine::ClipItem> clip(const QString& id) const;
    [[nodiscard]] static QString key(const pellandrine::ClipFilter& filter);
    [[nodiscard]] static std::optional<pellandrine::ClipFilter> filterFromKey(const QString& key);

    // Where the clip with this id stands in the filtered list, -1 where it is not in it.
    Q_INVOKABLE [[nodiscard]] int filteredIndex(const QString& id) const;
    Q_INVOKABLE void selectFilter(const QString& key);
    Q_INVOKABLE void focusClip(const QString& id);
    Q_INVOKABLE void copy(const QString& id);
    Q_INVOKABLE void togglePin(const QString& id);
    Q_INVOKABLE void toggleCollection(const QString& id, const QString& collectionID);
    // Deletes one clip, undoably.
    Q_INVOKABLE void deleteClip(const QString& id);
    Q_INVOKABLE void undoDelete();
    Q_INVOKABLE void createCollection(const QString& name);
    Q_INVOKABLE void deleteCollection(const QString& collectionID);
    // Records the text as a clip and puts it on the clipboard; the clip put there, or null for
    // blank text.
    Q_INVOKABLE QVariant copyText(const QString& text);
    // Lets the user pick a colour on the screen; a picked one is recorded and reported through
    // colorPicked, a cancelled pick does nothing.
    Q_INVOKABLE void pickColor();
    Q_INVOKABLE void openScreenshot();
    // Removes, undoably, the clips a rule chooses: "all", "olderThanDay", "olderThanWeek" or
    // "matching" (the current filter). Pinned clips and clips in collections stay.
    Q_INVOKABLE void clear(const QString& rule);

signals:
    void libraryChanged();
    void filterKeyChanged();
    void currentItemIDChanged();
    void focusedItemIDChanged();
    void undoableCountChanged();
    void skippedNoticeChanged();
    void queryChanged();
    void canPickColorChanged();
    void colorPicked(const QVariantMap& clip);
    void nowChanged();

private:
    void refreshFiltered();
    // A clip a tool has just put on the clipboard, as the views take it.
    [[nodiscard]] QVariantMap made(const pellandrine::ClipItem& clip);
    void tick(int generation);

    ClipboardModel& m_model;
    ScreenTools& m_screenTools;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    std::optional<pellandrine::ClipItem> m_made;
    QDateTime m_now;
    bool m_shown = false;
    // A tick pending from an earlier showing does nothing.
    int m_tickGeneration = 0;
    ClipListModel m_filteredModel;
    // Every card and chip reads these, so each is worked out once per change of the library, when
    // first read: over a long history, working them out per reader made opening the shelf slow.
    mutable std::optional<QVariantMap> m_counts;
    mutable std::optional<QVariantMap> m_pinNumbers;
};

} // namespace quorvelle
