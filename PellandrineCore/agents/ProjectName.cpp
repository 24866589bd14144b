#include "ProjectName.h"

#include <PellandrineCore/store/PathName.h>

#include <QtCore/QUrl>

namespace pellandrine {

namespace {

// An empty path names no project.
std::optional<QString> lastComponent(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return shownFileName(path);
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
