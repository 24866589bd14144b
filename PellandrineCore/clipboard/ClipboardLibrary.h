#pragma once

#include "ClipCollection.h"
#include "ClipItem.h"

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QUuid>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pellandrine {

// The whole clipboard history, stored as one JSON file through the JSON file store.
struct ClipboardLibrary {
    // Newest first.
    QList<ClipItem> items;
    // In the order they were created.
    QList<ClipCollection> collections;
    // Keys of the library's object that this version does not know, written back as they were read.
    QJsonObject unknownKeys = {};

    bool operator==(const ClipboardLibrary&) const = default;

    // The library file inside our Application Support folder; the images live beside it.
    [[nodiscard]] static QString relativeFilePath() { return QStringLiteral("Clipboard/library.json"); }

    // Puts `item` at the front. An earlier clip with the same content key is folded into it: the
    // item takes that clip's id, pin, collections and unknown keys, and the old entry goes. Then the oldest
    // clips that are not kept are removed until at most `limit` of them remain (none when limit
    // is 0 or less, the new item included). Returns the removed clips, oldest first.
    QList<ClipItem> insert(ClipItem item, int limit);
    // Removes the oldest clips that are not kept until at most `limit` of them remain. Returns the
    // removed clips, oldest first.
    QList<ClipItem> trim(int limit);

    // Only a damaged or hand-edited file repeats an id; keeping both records under one id would
    // let an action on one of them hit the other: a repeated `id` becomes a new one. `seen` holds
    // the ids of the records read before.
    static void keepIDDistinct(QUuid* id, QSet<QUuid>* seen);

    [[nodiscard]] QJsonValue toJson() const;
    // Fails as a whole at the first record that breaks the file's rules; never a partial library.
    // A record whose id repeats an earlier one's gets a new id, so every clip and collection
    // stays addressable and none is lost.
    [[nodiscard]] static std::optional<ClipboardLibrary> fromJson(const QJsonValue& json, QString* error);
    // The same, but a clip that breaks the rules is left out and described in `droppedItems`
    // (its place and why), the others kept: one damaged clip costs that clip, not the history.
    [[nodiscard]] static std::optional<ClipboardLibrary> fromJson(const QJsonValue& json, QString* error,
                                                                  QStringList* droppedItems);
};

} // namespace pellandrine
