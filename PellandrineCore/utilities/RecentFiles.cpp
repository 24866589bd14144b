#include "RecentFiles.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <limits>

namespace pellandrine::RecentFiles {

QStringList newest(const QDir& folder, int count)
{
    if (count <= 0 || !folder.exists())
        return {};
    QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    // Entries are ordered by name first, so equal times keep a stable, readable order.
    const auto modified = [](const QFileInfo& info) {
        const QDateTime time = info.lastModified();
        return time.isValid() ? time.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const QFileInfo& a, const QFileInfo& b) { return modified(a) > modified(b); });
    QStringList paths;
    for (const QFileInfo& entry : std::as_const(entries)) {
        if (paths.size() == count)
            break;
        paths.append(entry.filePath());
    }
    return paths;
}

} // namespace pellandrine::RecentFiles
