#include "RecentFiles.h"

#include <PellandrineCore/store/PathBytes.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace pellandrine::RecentFiles {

QStringList newest(const QDir& folder, int count)
{
    if (count <= 0)
        return {};
    // Listed by the names' bytes, not through QDir, whose text of a name that is not UTF-8 names
    // another file (or none): each path leads back to the entry listed. Each entry's time is read
    // once: a crowded Downloads folder holds thousands.
    const QString base = folder.path();
    DIR* listing = ::opendir(PathBytes::encode(base).constData());
    if (!listing)
        return {};
    struct Entry {
        qint64 time;
        QString name;
    };
    std::vector<Entry> entries;
    while (const dirent* entry = ::readdir(listing)) {
        // Hidden entries (a download still being written) and the folder's own links.
        if (entry->d_name[0] == '.')
            continue;
        // A time that cannot be read (a dangling link, a link loop) counts as the oldest.
        struct stat info{};
        const bool dated = ::fstatat(::dirfd(listing), entry->d_name, &info, 0) == 0;
        entries.push_back({dated ? qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1'000'000
                                 : std::numeric_limits<qint64>::min(),
                           PathBytes::decode(QByteArrayView(entry->d_name, qsizetype(std::strlen(entry->d_name))))});
    }
    ::closedir(listing);
    // By name first, so entries of equal times keep a stable, readable order.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time > b.time; });
    QStringList paths;
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    for (const Entry& entry : entries) {
        if (paths.size() == count)
            break;
        paths.append(prefix + entry.name);
    }
    return paths;
}

} // namespace pellandrine::RecentFiles
