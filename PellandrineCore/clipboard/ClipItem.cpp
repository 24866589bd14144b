#include "ClipItem.h"

#include "ClipFiles.h"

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

QString ClipItem::head(QStringView text)
{
    qsizetype length = std::min(text.size(), kHeadChars);
    if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length).toString();
}

QString ClipItem::head(QByteArrayView utf8)
{
    // kHeadChars UTF-16 units never take more than four bytes each; a character cut at the end of
    // these bytes lies past the head.
    return head(QString::fromUtf8(utf8.first(std::min(utf8.size(), 4 * kHeadChars + 4))));
}

bool ClipItem::hasLongInlineText() const
{
    return !textFileName && !imageFileName && kind != ClipKind::file && kind != ClipKind::image && text
           && text->size() > kInlineTextChars;
}

std::optional<QString> ClipItem::longTextFileName() const
{
    if (textFileName)
        return textFileName;
    if (!hasLongInlineText())
        return std::nullopt;
    return ClipFiles::digestName(text->toUtf8(), ClipFiles::kTextSuffix);
}

namespace {

// What follows a long text's head in the library file. Only a version that does not know text
// files reads it: it shows and pastes the head with where the rest is, rather than a text cut
// short without a word.
QString storedHeadTrailer(const QString& textFileName)
{
    return QStringLiteral("\n[\u2026 the whole text is kept in Clipboard/Texts/%1]").arg(textFileName);
}

} // namespace

QString ClipItem::storedHead(const QString& head, const QString& textFileName)
{
    return head + storedHeadTrailer(textFileName);
}

QString ClipItem::contentKey() const
{
    const std::optional<QString> longText = imageFileName ? std::nullopt : longTextFileName();
    const QString payload = imageFileName ? *imageFileName
                            : longText    ? QStringLiteral("file ") + *longText
                                          : text.value_or(QString());
    QString key = kind.rawValue() + QLatin1Char(':') + payload;
    for (const QString& path : filePaths)
        key += QChar(0) + path;
    return key;
}

bool ClipItem::hasSameContent(const ClipItem& other) const
{
    if (kind != other.kind || filePaths != other.filePaths)
        return false;
    // A long text kept in its file is the same content as that text in memory: told by the head
    // first, and only then by the digest, which costs a pass over the text.
    if (!imageFileName && !other.imageFileName && (textFileName || other.textFileName)) {
        if (textFileName && other.textFileName)
            return *textFileName == *other.textFileName;
        const ClipItem& stored = textFileName ? *this : other;
        const ClipItem& inMemory = textFileName ? other : *this;
        return inMemory.hasLongInlineText() && head(QStringView(*inMemory.text)) == stored.text.value_or(QString())
               && inMemory.longTextFileName() == stored.textFileName;
    }
    // No raw value of a kind contains ":", so two keys are equal exactly when kind and payload are.
    const auto payload = [](const ClipItem& item) -> QStringView {
        if (item.imageFileName)
            return *item.imageFileName;
        return item.text ? QStringView(*item.text) : QStringView();
    };
    // Paths too: "a\nb" is one file whose name holds a line feed, or two files, by the same text.
    return payload(*this) == payload(other);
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
    if (text && textFileName) {
        object.insert(QStringLiteral("text"), storedHead(*text, *textFileName));
        object.insert(QStringLiteral("textFileName"), *textFileName);
    } else if (text) {
        object.insert(QStringLiteral("text"), *text);
    }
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
        || !JsonFields::optionalString(object, QStringLiteral("sourceBundleID"), &item.sourceBundleID, error)
        || !JsonFields::optionalString(object, QStringLiteral("textFileName"), &item.textFileName, error))
        return std::nullopt;
    if (item.textFileName) {
        // The name becomes a path under our folder: only our own form is taken.
        if (!ClipFiles::isDigestName(*item.textFileName, ClipFiles::kTextSuffix) || item.imageFileName
            || item.kind == ClipKind::file || item.kind == ClipKind::image) {
            if (error)
                *error = QStringLiteral("key \"textFileName\": \"%1\" is not the name of a text file of ours")
                             .arg(*item.textFileName);
            return std::nullopt;
        }
        // The head as this version keeps it; a text edited by another program stays as it reads.
        const QString trailer = storedHeadTrailer(*item.textFileName);
        if (item.text && item.text->endsWith(trailer))
            item.text->chop(trailer.size());
        if (!item.text)
            item.text = QString();
    }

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
                 QLatin1String("kind"), QLatin1String("sourceBundleID"), QLatin1String("text"),
                 QLatin1String("textFileName")});
    return item;
}

size_t qHash(const ClipItem& item, size_t seed)
{
    seed = qHashMulti(seed, item.id, int(item.kind));
    seed = hashOptional(item.text, seed);
    seed = qHash(item.filePaths, seed);
    seed = hashOptional(item.imageFileName, seed);
    seed = hashOptional(item.textFileName, seed);
    seed = hashOptional(item.sourceBundleID, seed);
    return qHashMulti(seed, item.createdAt, item.isPinned, item.collectionIDs, item.unknownKeys);
}

} // namespace pellandrine
