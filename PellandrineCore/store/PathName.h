#pragma once

#include <QtCore/QString>

namespace pellandrine {

// The name a path ends in: its last component, trailing slashes only marking a folder ("a/b/" is
// "b"); the root is "/", and an empty path gives an empty name. The project names of the agents,
// the file clips' names, the volumes' titles and the tools' folder names are all taken so.
[[nodiscard]] inline QString lastPathComponent(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path == QLatin1String("/"))
        return path;
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace pellandrine
