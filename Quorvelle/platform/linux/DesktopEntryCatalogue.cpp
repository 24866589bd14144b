/*
 * Builds the list of installed applications by walking the applications folder of each data
 * directory, and looks up a single application's name by its id. Both read the desktop files
 * through DesktopEntryIcons at call time and keep no result between calls. The walk follows the
 * order of precedence and settles each id at its first file; what passes the checks is then sorted
 * by name.
 */
#include "DesktopEntryCatalogue.h"

#include "DesktopEntryIcons.h"

#include <QtCore/QCollator>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QSet>

#include <algorithm>

namespace quorvelle {

namespace DesktopEntryCatalogueDetail {

// Folders of entries are a few thousand files at most; a tree far bigger is no application folder.
constexpr int maxEntries = 20'000;

bool isTrue(const std::optional<QString>& value)
{
    return value && value->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace DesktopEntryCatalogueDetail

DesktopEntryCatalogue::DesktopEntryCatalogue(QStringList dataDirs)
    : m_dataDirs(std::move(dataDirs))
{
}

QList<InstalledApplications::Application> DesktopEntryCatalogue::list() const
{
    using namespace DesktopEntryCatalogueDetail;
    QList<Application> applications;
    QSet<QString> seen;
    int visited = 0;
    for (const QString& dataDir : m_dataDirs) {
        const QDir folder(dataDir + QStringLiteral("/applications"));
        QDirIterator it(folder.path(), {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        // The count runs on from folder to folder, so the limit holds for the whole call.
        while (it.hasNext() && visited < maxEntries) {
            ++visited;
            const QString path = it.next();
            // An entry in a subfolder has the folder and a "-" in its id: kde/foo.desktop is kde-foo.
            QString id = folder.relativeFilePath(path);
            id.chop(8);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            // Marked before the checks below, so a user's copy with Hidden=true also hides the
            // system entry of the same id.
            seen.insert(id);
            if (!DesktopEntryIcons::isValidID(id))
                continue;
            // An entry without a Type, or one that cannot be read, gives nothing here, which is
            // unequal to "Application" and so is left out.
            const auto type = DesktopEntryIcons::entryKey(path, QLatin1String("Type"));
            if (type != QStringLiteral("Application")
                || isTrue(DesktopEntryIcons::entryKey(path, QLatin1String("NoDisplay")))
                || isTrue(DesktopEntryIcons::entryKey(path, QLatin1String("Hidden"))))
                continue;
            applications.append({id, DesktopEntryIcons::entryKey(path, QLatin1String("Name")).value_or(id)});
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so applications with equal names stay in the order the folders gave them.
    std::stable_sort(applications.begin(), applications.end(), [&](const Application& a, const Application& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return applications;
}

// Looks at neither Type, NoDisplay nor Hidden, so an application that list() leaves out can still
// be named.
std::optional<QString> DesktopEntryCatalogue::name(const QString& desktopID) const
{
    const auto path = DesktopEntryIcons(m_dataDirs).entryPath(desktopID);
    if (!path)
        return std::nullopt;
    return DesktopEntryIcons::entryKey(*path, QLatin1String("Name"));
}

} // namespace quorvelle
