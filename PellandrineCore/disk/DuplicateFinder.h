#pragma once

#include "CleanupItem.h"
#include "DiskItem.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace pellandrine {

// Finds files with exactly the same content among candidates of equal length, keeps the oldest
// copy of each set and proposes the others. A cheap hash of each file's head and tail comes
// first; only files whose cheap hashes agree are read whole, side by side and compared byte for
// byte, so no set rests on a hash. Nothing on disk changes.
//
// A copy is proposed only when moving it frees its space: a file with more than one name
// (hard links), a second name of a file already in the set, and a file whose storage is shared
// with another (a reflinked copy) are never proposed. A path that is no longer the regular file
// the scan saw (now a link, a FIFO, a device) is dropped without being waited on, and a path
// whose name did not survive the scan's decoding is never opened.
class DuplicateFinder {
public:
    // Candidate files keyed by their length in bytes (not their allocated size), each list in the
    // order the walk met them. A proposed copy frees its allocated size.
    using Buckets = std::map<qint64, std::vector<DiskItemPtr>>;
    // Whether a file may share its storage with another file.
    using SharesStorage = std::function<bool(const QString& path)>;

    static constexpr qint64 defaultHashWindow = 1048576;

    // One item per proposed copy: bucket by bucket, set by set, oldest-kept order within a set.
    [[nodiscard]] static QList<CleanupItem> findDuplicates(const Buckets& buckets, qint64 hashWindow,
                                                           const SharesStorage& sharesStorage = mayShareFileContent);

    // The hash text of the first `window` bytes and, for a longer file, of the rest up to its
    // last `window` bytes; none when the file cannot be read or is empty.
    [[nodiscard]] static std::optional<QString> quickHash(const QString& path, qint64 window);
    // The hash text of the whole file, read in 4 MiB pieces; none when it cannot be read. Hash
    // texts are XXH3's 128 bits in hexadecimal.
    [[nodiscard]] static std::optional<QString> fullHash(const QString& path);
    // The paths that share a hash text, each list in input order; lists of one are dropped.
    [[nodiscard]] static QList<QStringList> groupByHash(
        const QStringList& paths, const std::function<std::optional<QString>(const QString&)>& hash);
    // Lower-case hexadecimal, two digits per byte.
    [[nodiscard]] static QString hexString(const QByteArray& digest);
    // True when the file system reports an extent of the file as shared with another file.
    [[nodiscard]] static bool mayShareFileContent(const QString& path);
};

} // namespace pellandrine
