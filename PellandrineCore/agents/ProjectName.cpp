#include "ProjectName.h"

#include <QtCore/QUrl>

namespace pellandrine {

namespace {

// The last component of a path, a trailing slash only marking a folder; the root is "/".
std::optional<QString> lastComponent(QString path)
{
    if (path.isEmpty())
        return std::nullopt;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path == QLatin1String("/"))
        return path;
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

std::optional<QString> projectName(const std::optional<QString>& pathOrURL)
{
    if (!pathOrURL || pathOrURL->isEmpty())
        return std::nullopt;
    if (!pathOrURL->startsWith(QLatin1String("file://")))
        return lastComponent(*pathOrURL);
    const QUrl url(*pathOrURL, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    // "file://host" has no path at all; an empty name is no project.
    return lastComponent(url.path(QUrl::FullyDecoded));
}

} // namespace pellandrine
