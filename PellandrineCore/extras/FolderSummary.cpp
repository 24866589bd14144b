#include "FolderSummary.h"

#include <PellandrineCore/store/PathBytes.h>
#include <PellandrineCore/store/PathName.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace pellandrine {

std::optional<FolderSummary> FolderSummary::read(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    // O_DIRECTORY fails at once on a pipe or a device, so nothing put under the chosen name can
    // hold the listing up; O_NONBLOCK covers the rest.
    const int fd = ::open(PathBytes::encode(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }
    int count = 0;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            ++count;
    ::closedir(dir);
    return FolderSummary{displayName(path), count};
}

QString FolderSummary::displayName(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    return shownFileName(clean);
}

} // namespace pellandrine
