#include "RecentFiles.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace pellandrine::RecentFiles {

QStringList newest(const QDir& folder, int count)
{
    if (count <= 0 || !folder.exists())
        return {};
    // Listed by name, so entries of equal times keep a stable, readable order. Each entry's time is
    // read once: a crowded Downloads folder holds thousands.
    const QFileInfoList entries
        = folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    std::vector<std::pair<qint64, qsizetype>> dated;
    dated.reserve(std::size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // A time that cannot be read (a dangling link, a link loop) counts as the oldest.
        const QDateTime time = entries.at(i).lastModified();
        dated.emplace_back(time.isValid() ? time.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(), i);
    }
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList paths;
    for (const auto& [time, index] : dated) {
        if (paths.size() == count)
            break;
        paths.append(entries.at(index).filePath());
    }
    return paths;
}

} // namespace pellandrine::RecentFiles
