#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

namespace pellandrine {

class DiskItem;
// Nodes are shared between the tree, the views and the findings; a finished node never changes.
// Make nodes with std::make_shared<DiskItem> (not of a const DiskItem): the destructor takes the
// children of nodes nobody else holds.
using DiskItemPtr = std::shared_ptr<const DiskItem>;

// One node of a scanned size tree: a file, a folder, or the "Smaller items" node that stands for
// the small entries of a folder. Every field is set once by the constructor.
class DiskItem {
public:
    enum class Kind : quint8 {
        file,
        folder,
        // A directory the desktop treats as one document; never produced on Linux, kept so that
        // every rule over the tree says what it does with one.
        package,
        // The folded small entries of a folder.
        smallItems,
    };

    // `url` is the absolute path (for a smallItems node: its folder's path). `exactPath` is false
    // when a name on the way was not valid UTF-8: the path shows U+FFFD in its place and must not
    // be used to open anything, since it may name another file. `length` is a file's length in
    // bytes; negative (or left out) means the same as `size`.
    DiskItem(QString url, Kind kind, qint64 size, qint64 fileCount, QDateTime modified,
             std::optional<QDateTime> accessed, std::vector<DiskItemPtr> children, bool exactPath = true,
             qint64 length = -1);
    // Releases the subtree without recursing, so a tree of any depth can be dropped.
    ~DiskItem();
    DiskItem(const DiskItem&) = delete;
    DiskItem& operator=(const DiskItem&) = delete;

    // The path; for a smallItems node the folder's path, "/", U+0001 and "small", so it never
    // equals a real path on the same level.
    QString id;
    QString url;
    // The last path component; "Smaller items" for a smallItems node.
    QString name;
    Kind kind;
    // Allocated bytes: a file's blocks; a folder's sum over its children. What moving it frees.
    qint64 size;
    // A file's length in bytes, what its content reads to. It differs from `size` for a sparse
    // file, a preallocated one, or a copy laid out in more pieces, so equal contents are found by
    // it, never by `size`. For anything but a file it equals `size`.
    qint64 length;
    // Regular files below (1 for a file).
    qint64 fileCount;
    // Content modification date; the distant past when unknown. A folder's is never earlier than
    // any child's.
    QDateTime modified;
    // A file's access date; absent for everything else.
    std::optional<QDateTime> accessed;
    // Kept children and the smallItems node, largest first.
    std::vector<DiskItemPtr> children;
    bool exactPath;

    // The date that stands for "unknown": 0001-01-01T00:00:00Z.
    [[nodiscard]] static const QDateTime& distantPast();
};

} // namespace pellandrine
