/*
 * Keeps the clipboard history in order and within its limit, and converts it to and from JSON. A
 * new clip goes through insert, which folds an earlier copy into it, puts it first and then calls
 * trim. Both rely on `items` running newest first, and the JSON arrays keep that order. Loading
 * decodes each list through decodeList, which also gives repeated ids a new value.
 */
#include "ClipboardLibrary.h"

#include <PellandrineCore/store/JsonFields.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

#include <vector>

namespace pellandrine {

namespace {

// Decodes one required array of records, naming the failing element in the error. With
// `dropped`, a record that fails is left out and described there instead.
template <typename Record>
bool decodeList(const QJsonObject& object, const QString& key, QList<Record>* out, QString* error,
                QStringList* dropped = nullptr)
{
    // A missing key reads as undefined, so it fails here like a value of the wrong type.
    const QJsonValue value = object.value(key);
    if (!value.isArray()) {
        if (error)
            *error = QStringLiteral("key \"%1\": expected an array").arg(key);
        return false;
    }
    const QJsonArray array = value.toArray();
    out->reserve(array.size());
    QSet<QUuid> seen;
    for (qsizetype i = 0; i < array.size(); ++i) {
        QString why;
        auto record = Record::fromJson(array.at(i), &why);
        if (!record && dropped) {
            // Places count from 0 in the file's array, so a bad third clip is reported as
            // "items[2]: ...".
            dropped->append(QStringLiteral("%1[%2]: %3").arg(key).arg(i).arg(why));
            continue;
        }
        if (!record) {
            if (error)
                *error = QStringLiteral("%1[%2]: %3").arg(key).arg(i).arg(why);
            return false;
        }
        // `seen` starts empty for each list, so a clip and a collection may share an id.
        ClipboardLibrary::keepIDDistinct(&record->id, &seen);
        out->append(std::move(*record));
    }
    return true;
}

} // namespace

void ClipboardLibrary::keepIDDistinct(QUuid* id, QSet<QUuid>* seen)
{
    // The first record keeps the id. Clips' collectionIDs are not rewritten, so they go on meaning
    // the first collection that had it.
    if (seen->contains(*id))
        *id = QUuid::createUuid();
    seen->insert(*id);
}

QList<ClipItem> ClipboardLibrary::insert(ClipItem item, int limit)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items.at(i).hasSameContent(item))
            continue;
        // The new capture keeps its own date and source application. The folded entry is not among
        // the returned clips, which are only those trim drops.
        const ClipItem folded = items.takeAt(i);
        item.id = folded.id;
        item.isPinned = folded.isPinned;
        item.collectionIDs = folded.collectionIDs;
        item.unknownKeys = folded.unknownKeys;
        break;
    }
    items.prepend(std::move(item));
    return trim(limit);
}

QList<ClipItem> ClipboardLibrary::trim(int limit)
{
    qsizetype unkept = 0;
    for (const ClipItem& clip : std::as_const(items))
        unkept += clip.isKept() ? 0 : 1;
    // With limit 2 and A, B (pinned), C, D from newest to oldest, three are unkept, so the excess
    // is 1 and D goes; B is not counted.
    const qsizetype excess = unkept - qMax(limit, 0);
    if (excess <= 0)
        return {};

    // The `excess` oldest unkept clips go, collected from the back so the result is oldest first.
    QList<ClipItem> removed;
    removed.reserve(excess);
    std::vector<bool> drop(items.size(), false);
    for (qsizetype i = items.size() - 1; i >= 0 && removed.size() < excess; --i) {
        if (items.at(i).isKept())
            continue;
        // Removed clips are copied and only marked here, so indexes stay valid until the second
        // pass moves the others, in order, into the new list.
        drop[i] = true;
        removed.append(items.at(i));
    }
    QList<ClipItem> remaining;
    remaining.reserve(items.size() - removed.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        if (!drop[i])
            remaining.append(std::move(items[i]));
    items = std::move(remaining);
    return removed;
}

QJsonValue ClipboardLibrary::toJson() const
{
    QJsonArray itemArray;
    for (const ClipItem& item : items)
        itemArray.append(item.toJson());
    QJsonArray collectionArray;
    for (const ClipCollection& collection : collections)
        collectionArray.append(collection.toJson());
    return JsonFields::withUnknownKeys(
        QJsonObject{{QStringLiteral("collections"), collectionArray}, {QStringLiteral("items"), itemArray}},
        unknownKeys);
}

std::optional<ClipboardLibrary> ClipboardLibrary::fromJson(const QJsonValue& json, QString* error)
{
    return fromJson(json, error, nullptr);
}

std::optional<ClipboardLibrary> ClipboardLibrary::fromJson(const QJsonValue& json, QString* error,
                                                           QStringList* droppedItems)
{
    if (!json.isObject()) {
        if (error)
            *error = QStringLiteral("expected a library object");
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    ClipboardLibrary library;
    // Only clips can be dropped singly; a bad collection fails the whole load even when
    // `droppedItems` is given.
    if (!decodeList(object, QStringLiteral("collections"), &library.collections, error)
        || !decodeList(object, QStringLiteral("items"), &library.items, error, droppedItems))
        return std::nullopt;
    // These names must match the keys toJson writes itself; a key added there belongs here too, or
    // it would count as unknown.
    library.unknownKeys = JsonFields::unknownKeys(object, {QLatin1String("collections"), QLatin1String("items")});
    return library;
}

} // namespace pellandrine
