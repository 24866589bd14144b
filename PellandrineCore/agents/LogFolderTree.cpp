#include "LogFolderTree.h"

namespace pellandrine {

namespace {

// As the full listings: deeper trees are not a tool's session store.
constexpr int kLogFolderTreeMaxDepth = 32;

} // namespace

bool LogFolderTree::isTouchedBy(const FolderChanges& changes) const
{
    if (changes.everything)
        return true;
    for (const QString& folder : changes.folders) {
        if (m_nodes.contains(folder))
            return true;
    }
    return false;
}

QList<LogFile> LogFolderTree::logs(const QStringList& roots, const QDateTime& since, const FolderChanges& changes)
{
    QHash<QString, Node> next;
    next.reserve(m_nodes.size());
    QList<LogFile> out;
    const qint64 sinceNs = since.toMSecsSinceEpoch() * 1000000;
    for (const QString& root : roots)
        visit(root, 0, sinceNs, changes, next, out);
    m_nodes = std::move(next);
    return out;
}

void LogFolderTree::visit(const QString& folder, int depth, qint64 sinceNs, const FolderChanges& changes,
                          QHash<QString, Node>& next, QList<LogFile>& out)
{
    // A folder reached twice (two roots, one inside the other) is read once.
    if (next.contains(folder))
        return;
    const bool projects = m_shape == Shape::projectFolders;
    const auto known = m_nodes.constFind(folder);
    Node node;
    if (known != m_nodes.constEnd() && !changes.contains(folder)) {
        node = *known;
    } else {
        const bool wantsSubfolders = projects ? depth == 0 : depth < kLogFolderTreeMaxDepth;
        const bool wantsLogs = !projects || depth == 1;
        QList<LogFile> logs;
        QStringList subfolders;
        // Roots and project folders may be links; below a root of dated folders nothing is followed.
        if (!listLogFolder(folder, projects || depth == 0, projects, wantsLogs ? &logs : nullptr,
                           wantsSubfolders ? &subfolders : nullptr))
            return;
        node = Node{std::move(logs), std::move(subfolders)};
    }
    for (const LogFile& log : node.logs) {
        if (log.modifiedNanoseconds > sinceNs)
            out.append(log);
    }
    const QStringList subfolders = node.subfolders;
    next.insert(folder, std::move(node));
    for (const QString& subfolder : subfolders)
        visit(subfolder, depth + 1, sinceNs, changes, next, out);
}

} // namespace pellandrine
