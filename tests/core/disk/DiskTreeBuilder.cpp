/*
 * Turns a flat list of relative paths into a nested DiskItem tree held in memory. Paths are first
 * filed into mutable Draft nodes, then finish converts those bottom-up, because a folder's size,
 * count and date are drawn from its finished children.
 */
#include "DiskTreeBuilder.h"

#include <QtCore/QMap>

#include <algorithm>
#include <map>
#include <memory>

namespace disk_test {

namespace {

struct Draft {
    std::map<QString, std::unique_ptr<Draft>> folders;
    QList<TreeFile> files;
};

pellandrine::DiskItemPtr finish(const QString& path, const Draft& draft)
{
    using pellandrine::DiskItem;
    std::vector<pellandrine::DiskItemPtr> children;
    qint64 size = 0;
    qint64 count = 0;
    // A folder without children keeps this date, with size and count 0.
    QDateTime modified = DiskItem::distantPast();
    for (const TreeFile& file : draft.files) {
        // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole path: "a.txt" stays as
        // it is, "x/a.txt" becomes "a.txt".
        const QString name = file.path.mid(file.path.lastIndexOf('/') + 1);
        children.push_back(std::make_shared<DiskItem>(path + '/' + name, DiskItem::Kind::file, file.size, 1,
                                                      file.modified, file.accessed, std::vector<pellandrine::DiskItemPtr>{}));
    }
    for (const auto& [name, folder] : draft.folders)
        children.push_back(finish(path + '/' + name, *folder));
    for (const auto& child : children) {
        size += child->size;
        count += child->fileCount;
        modified = std::max(modified, child->modified);
    }
    // Largest first; on equal sizes files stay ahead of folders, files in the order given and
    // folders by name.
    std::stable_sort(children.begin(), children.end(),
                     [](const pellandrine::DiskItemPtr& a, const pellandrine::DiskItemPtr& b) { return a->size > b->size; });
    return std::make_shared<DiskItem>(path, DiskItem::Kind::folder, size, count, modified, std::nullopt, std::move(children));
}

Draft& folderAt(Draft& root, const QStringList& parts)
{
    Draft* current = &root;
    for (const QString& part : parts) {
        auto& next = current->folders[part];
        if (!next)
            next = std::make_unique<Draft>();
        current = next.get();
    }
    return *current;
}

} // namespace

pellandrine::DiskItemPtr buildTree(const QString& root, const QList<TreeFile>& files, const QStringList& folders)
{
    Draft draft;
    for (const TreeFile& file : files) {
        QStringList parts = file.path.split('/');
        // What remains is the parent chain: "a/b.txt" leaves "a", while "b.txt" leaves nothing and
        // folderAt returns the root.
        parts.removeLast();
        folderAt(draft, parts).files.append(file);
    }
    for (const QString& folder : folders)
        folderAt(draft, folder.split('/'));
    return finish(root, draft);
}

} // namespace disk_test
