#pragma once

#include "ClipboardLibrary.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <optional>

namespace pellandrine {

// Reads the clip library's file within a bounded memory, whatever it holds: the file is mapped, not
// copied, and walked clip by clip, the pages behind the walk handed back; a long text (a copied
// log can be 64 MB, and an older version kept every one inside the file) goes to its own file
// in `textFolder` as it is met, and only its head stays. The clips past the history's limit are
// cut during the walk, so their texts are never held together. The file's rules are
// ClipboardLibrary's (its records decoded by the same code: a damaged clip is left out and named);
// the file is read whole or not at all.
class ClipboardLibraryFile {
public:
    struct Read {
        // Nothing when the file could not be read whole.
        std::optional<ClipboardLibrary> library;
        // Why not.
        QString error;
        // It could not be read because it is larger than what may be held: `maxBytes`, or more
        // than the memory the walk needs could be had.
        bool tooLarge = false;
        // Damaged clips left out: their place and why.
        QStringList dropped;
        // The clips the limit cut, oldest first, with only what names their files (no text).
        QList<ClipItem> removed;
        qsizetype removedCount = 0;
        // Long texts moved to their own files: the library file should be written again.
        bool textsMoved = false;
        // Long texts that could not be written to their own files, kept in memory instead: why.
        QStringList textFailures;
    };

    // A clip's record up to this size is decoded in one piece; a larger one (a long text) field by
    // field, its text straight to its file.
    static constexpr qint64 kWholeRecordBytes = 256 * 1024;

    // Reads `path` (a UTF-8 byte-order mark before it read past). `limit` as ClipboardLibrary::trim.
    // Once `stop` is set (a quit), the walk ends at the next clip, having read nothing.
    [[nodiscard]] static Read read(const QString& path, const QString& textFolder, int limit, qint64 maxBytes,
                                   const std::atomic<bool>* stop = nullptr);
};

} // namespace pellandrine
