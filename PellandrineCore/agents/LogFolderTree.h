#pragma once

#include "FolderChanges.h"
#include "LogFile.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QStringList>

namespace pellandrine {

// The listing of one tool's log folders, kept between collections so that only folders with
// changes are listed again: a refresh over a thousand unchanged logs then makes no system call
// for them. A folder's entry holds every log it had, whatever its age, and its subfolders.
class LogFolderTree {
public:
    enum class Shape {
        // Logs lie in the folders directly inside a root (links to folders included); logs in the
        // root itself and in deeper folders do not count (Claude Code's project folders).
        projectFolders,
        // Logs lie anywhere below a root, links not followed (Codex's dated folders).
        recursive,
    };

    explicit LogFolderTree(Shape shape) : m_shape(shape) {}

    [[nodiscard]] Shape shape() const { return m_shape; }

    // The logs below `roots` modified after `since`, in file-system order, as recentLogFiles and
    // recentLogFilesInSubfolders give them. A folder is listed again when `changes` holds it or it
    // was not listed before; the others give what they gave last time. Folders no longer reached
    // are forgotten.
    [[nodiscard]] QList<LogFile> logs(const QStringList& roots, const QDateTime& since, const FolderChanges& changes);

    // Every folder of the last listing, roots included: what a watch should report on.
    [[nodiscard]] QStringList folders() const { return m_nodes.keys(); }
    // Whether `changes` touches a folder of the last listing.
    [[nodiscard]] bool isTouchedBy(const FolderChanges& changes) const;

private:
    struct Node {
        QList<LogFile> logs;
        QStringList subfolders;
    };

    void visit(const QString& folder, int depth, qint64 sinceNs, const FolderChanges& changes,
               QHash<QString, Node>& next, QList<LogFile>& out);

    Shape m_shape;
    QHash<QString, Node> m_nodes;
};

} // namespace pellandrine
