#pragma once

#include "ClipKind.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUuid>

#include <optional>

namespace pellandrine {

// One captured clip. Its identity is `id`, which survives copying the same content again;
// equality covers every field.
struct ClipItem {
    QUuid id;
    ClipKind kind = ClipKind::text;
    // Text of a text, link, colour or file clip; absent for images. A file clip's text is its
    // paths one per line, for searching and for older versions: a name may hold a line feed, so
    // the files themselves are `filePaths`.
    std::optional<QString> text;
    // The files of a file clip, each whole and exact (as PathBytes holds a path: a name need not be
    // UTF-8); empty for the other kinds. Stored as text under "filePaths", with the exact forms
    // beside under "exactFilePaths" where the text would name another file.
    QStringList filePaths;
    // For image clips, the image file's name in the clipboard's image folder.
    std::optional<QString> imageFileName;
    // For a text longer than kInlineTextChars, once saved: the file in the clipboard's text folder
    // that holds it whole (UTF-8, named by its digest, as a picture is), read when it is pasted,
    // searched or handed to a tool. `text` is then its first kHeadChars characters, which is all
    // a card, a tile or a filter by kind reads: a history of long logs costs its heads in memory.
    std::optional<QString> textFileName;
    // The application that was frontmost when the clip was captured.
    std::optional<QString> sourceBundleID;
    // When this content was last captured.
    QDateTime createdAt;
    bool isPinned = false;
    QSet<QUuid> collectionIDs;
    // Keys of the clip's object that this version does not know, written back as they were read.
    QJsonObject unknownKeys = {};

    bool operator==(const ClipItem&) const = default;

    // Texts longer than this are kept in a file of their own once saved.
    static constexpr qsizetype kInlineTextChars = 16 * 1024;
    // What of such a text stays in memory: more than a card or a tile shows.
    static constexpr qsizetype kHeadChars = 4 * 1024;

    // The first kHeadChars characters of `text`, never half a surrogate pair.
    [[nodiscard]] static QString head(QStringView text);
    // The same, of a text given as UTF-8 (only its first bytes are decoded).
    [[nodiscard]] static QString head(QByteArrayView utf8);
    // Whether this clip's text goes to a file of its own when saved: a long text of a kind
    // that is text, not yet there.
    [[nodiscard]] bool hasLongInlineText() const;
    // The name the whole text of such a clip is stored under (its digest), whether stored yet or not;
    // nothing for a clip whose text stays inline.
    [[nodiscard]] std::optional<QString> longTextFileName() const;
    // The text kept in the library file in place of a long one: its head, and where the rest is,
    // which is what a version that does not know text files shows and pastes.
    [[nodiscard]] static QString storedHead(const QString& head, const QString& textFileName);

    // Pinned or in a collection: no automatic or bulk removal touches it, and it does not count
    // towards the history limit.
    [[nodiscard]] bool isKept() const { return isPinned || !collectionIDs.isEmpty(); }

    // "<kind>:<image file name, else long text's file name, else text, else nothing>", a file clip's paths each after a NUL
    // (which no path holds): copies with equal keys are one clip.
    [[nodiscard]] QString contentKey() const;
    // Equal content keys, without building them (a text clip can be megabytes long).
    [[nodiscard]] bool hasSameContent(const ClipItem& other) const;

    // The text of a file clip of these paths (a byte that is not UTF-8 as U+FFFD).
    [[nodiscard]] static QString filesText(const QStringList& paths);

    [[nodiscard]] QJsonValue toJson() const;
    // Strict: a missing required key, a value of another JSON type, a bad UUID or date, or an
    // unknown kind fails with a description in `error`.
    [[nodiscard]] static std::optional<ClipItem> fromJson(const QJsonValue& json, QString* error);
};

[[nodiscard]] size_t qHash(const ClipItem& item, size_t seed = 0);

} // namespace pellandrine
