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
    // The application that was frontmost when the clip was captured.
    std::optional<QString> sourceBundleID;
    // When this content was last captured.
    QDateTime createdAt;
    bool isPinned = false;
    QSet<QUuid> collectionIDs;
    // Keys of the clip's object that this version does not know, written back as they were read.
    QJsonObject unknownKeys = {};

    bool operator==(const ClipItem&) const = default;

    // Pinned or in a collection: no automatic or bulk removal touches it, and it does not count
    // towards the history limit.
    [[nodiscard]] bool isKept() const { return isPinned || !collectionIDs.isEmpty(); }

    // "<kind>:<image file name, else text, else nothing>", a file clip's paths each after a NUL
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
