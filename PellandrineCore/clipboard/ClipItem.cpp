#include "ClipItem.h"

#include <PellandrineCore/store/JsonDate.h>
#include <PellandrineCore/store/JsonFields.h>

#include <PellandrineCore/store/OptionalHash.h>
#include <PellandrineCore/store/PathBytes.h>

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QStringList>

#include <algorithm>

namespace pellandrine {

namespace {

// The exact paths kept beside `texts` (PathBytes' stored forms), where they are the same files:
// one each, every one read as the text beside it. Anything else (a text edited by hand, by another
// program) leaves the texts as they are.
QStringList exactFilePaths(const QJsonValue& stored, const QStringList& texts)
{
    const QJsonArray array = stored.toArray();
    if (array.size() != texts.size())
        return texts;
    QStringList paths;
    paths.reserve(texts.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const std::optional<QString> path
            = array.at(i).isString() ? PathBytes::fromStored(array.at(i).toString().toLatin1()) : std::nullopt;
        if (!path || PathBytes::text(*path) != texts.at(i))
            return texts;
        paths.append(*path);
    }
    return paths;
}

} // namespace

QString ClipItem::contentKey() const
{
    const QString payload = imageFileName ? *imageFileName : text.value_or(QString());
    QString key = kind.rawValue() + QLatin1Char(':') + payload;
    for (const QString& path : filePaths)
        key += QChar(0) + path;
    return key;
}

bool ClipItem::hasSameContent(const ClipItem& other) const
{
    // No raw value of a kind contains ":", so two keys are equal exactly when kind and payload are.
    const auto payload = [](const ClipItem& item) -> QStringView {
        if (item.imageFileName)
            return *item.imageFileName;
        return item.text ? QStringView(*item.text) : QStringView();
    };
    // Paths too: "a\nb" is one file whose name holds a line feed, or two files, by the same text.
    return kind == other.kind && payload(*this) == payload(other) && filePaths == other.filePaths;
}

QString ClipItem::filesText(const QStringList& paths)
{
    QStringList texts;
    texts.reserve(paths.size());
    for (const QString& path : paths)
        texts.append(PathBytes::text(path));
    return texts.join(QLatin1Char('\n'));
}

QJsonValue ClipItem::toJson() const
{
    // The set has no order; writing the identifiers sorted keeps the file's bytes stable from one
    // save to the next.
    QStringList ids;
    ids.reserve(collectionIDs.size());
    for (const QUuid& collection : collectionIDs)
        ids.append(JsonFields::uuidText(collection));
    ids.sort();

    QJsonObject object{{QStringLiteral("collectionIDs"), QJsonArray::fromStringList(ids)},
                       {QStringLiteral("createdAt"), JsonDate::encode(createdAt)},
                       {QStringLiteral("id"), JsonFields::uuidText(id)},
                       {QStringLiteral("isPinned"), isPinned},
                       {QStringLiteral("kind"), kind.rawValue()}};
    if (text)
        object.insert(QStringLiteral("text"), *text);
    if (kind == ClipKind::file) {
        // The paths as text, as every version reads them; where a name is not UTF-8 the text
        // names another file, and its exact bytes go beside it.
        QStringList texts;
        texts.reserve(filePaths.size());
        for (const QString& path : filePaths)
            texts.append(PathBytes::text(path));
        object.insert(QStringLiteral("filePaths"), QJsonArray::fromStringList(texts));
        if (const std::optional<QStringList> exact = PathBytes::storedWhereLossy(filePaths))
            object.insert(QStringLiteral("exactFilePaths"), QJsonArray::fromStringList(*exact));
    }
    if (imageFileName)
        object.insert(QStringLiteral("imageFileName"), *imageFileName);
    if (sourceBundleID)
        object.insert(QStringLiteral("sourceBundleID"), *sourceBundleID);
    return JsonFields::withUnknownKeys(object, unknownKeys);
}

std::optional<ClipItem> ClipItem::fromJson(const QJsonValue& json, QString* error)
{
    if (!json.isObject()) {
        if (error)
            *error = QStringLiteral("expected a clip object");
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    ClipItem item;

    auto id = JsonFields::uuid(object, QStringLiteral("id"), error);
    if (!id)
        return std::nullopt;
    item.id = *id;

    auto rawKind = JsonFields::string(object, QStringLiteral("kind"), error);
    if (!rawKind)
        return std::nullopt;
    auto kind = ClipKind::fromRawValue(*rawKind);
    if (!kind) {
        if (error)
            *error = QStringLiteral("key \"kind\": \"%1\" is not a clip kind").arg(*rawKind);
        return std::nullopt;
    }
    item.kind = *kind;

    if (!JsonFields::optionalString(object, QStringLiteral("text"), &item.text, error)
        || !JsonFields::optionalString(object, QStringLiteral("imageFileName"), &item.imageFileName, error)
        || !JsonFields::optionalString(object, QStringLiteral("sourceBundleID"), &item.sourceBundleID, error))
        return std::nullopt;

    if (item.kind == ClipKind::file) {
        const QJsonValue paths = object.value(QStringLiteral("filePaths"));
        if (paths.isUndefined() || paths.isNull()) {
            // Written before the paths were kept apart: its lines are all there is to go by.
            item.filePaths = item.text.value_or(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        } else {
            const QJsonArray array = paths.toArray();
            if (!paths.isArray()
                || std::any_of(array.begin(), array.end(), [](const QJsonValue& path) { return !path.isString(); })) {
                if (error)
                    *error = QStringLiteral("key \"filePaths\": expected an array of strings");
                return std::nullopt;
            }
            for (const QJsonValue& path : array)
                item.filePaths.append(path.toString());
            item.filePaths = exactFilePaths(object.value(QStringLiteral("exactFilePaths")), item.filePaths);
        }
    }

    auto createdAt = JsonFields::date(object, QStringLiteral("createdAt"), error);
    auto isPinned = createdAt ? JsonFields::boolean(object, QStringLiteral("isPinned"), error) : std::nullopt;
    if (!createdAt || !isPinned)
        return std::nullopt;
    item.createdAt = *createdAt;
    item.isPinned = *isPinned;

    const QJsonValue collections = object.value(QStringLiteral("collectionIDs"));
    if (!collections.isArray()) {
        if (error)
            *error = QStringLiteral("key \"collectionIDs\": expected an array of UUIDs");
        return std::nullopt;
    }
    const QJsonArray array = collections.toArray();
    for (const QJsonValue& element : array) {
        // Each element goes through the same UUID rule as the record's own identifier.
        auto collection = JsonFields::uuid(QJsonObject{{QStringLiteral("collectionIDs"), element}},
                                           QStringLiteral("collectionIDs"), error);
        if (!collection)
            return std::nullopt;
        item.collectionIDs.insert(*collection);
    }
    item.unknownKeys = JsonFields::unknownKeys(
        object, {QLatin1String("collectionIDs"), QLatin1String("createdAt"), QLatin1String("exactFilePaths"),
                 QLatin1String("filePaths"),
                 QLatin1String("id"), QLatin1String("imageFileName"), QLatin1String("isPinned"),
                 QLatin1String("kind"), QLatin1String("sourceBundleID"), QLatin1String("text")});
    return item;
}

size_t qHash(const ClipItem& item, size_t seed)
{
    seed = qHashMulti(seed, item.id, int(item.kind));
    seed = hashOptional(item.text, seed);
    seed = qHash(item.filePaths, seed);
    seed = hashOptional(item.imageFileName, seed);
    seed = hashOptional(item.sourceBundleID, seed);
    return qHashMulti(seed, item.createdAt, item.isPinned, item.collectionIDs, item.unknownKeys);
}

} // namespace pellandrine
