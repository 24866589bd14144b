/*
 * Finds an application's icon from its desktop id: the id is turned into the path of a desktop
 * file, the Icon value is read from that file, and the value is resolved as an absolute path, a
 * theme icon or an image in a pixmaps folder. A step that finds nothing ends in an empty icon.
 * Files are looked for in the data directories in their given order, so an earlier directory wins.
 * The static helpers depend on no instance.
 */
#include "DesktopEntryIcons.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace quorvelle {

namespace {

// Desktop entries are a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxIconEntryBytes = 1024 * 1024;

} // namespace

DesktopEntryIcons::DesktopEntryIcons(QStringList dataDirs)
    : m_dataDirs(std::move(dataDirs))
{
}

QStringList DesktopEntryIcons::dataDirs(const QString& dataHome)
{
    QStringList dirs{dataHome};
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    const auto parts = system.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Relative entries are dropped. Paths are cleaned before the comparison so that repeats are
    // noticed: "/usr/share/:share:/usr/share" adds /usr/share once.
    for (const auto& dir : parts)
        if (QDir::isAbsolutePath(dir) && !dirs.contains(QDir::cleanPath(dir)))
            dirs.append(QDir::cleanPath(dir));
    return dirs;
}

bool DesktopEntryIcons::isValidID(const QString& desktopID)
{
    if (desktopID.isEmpty() || desktopID.size() > 255 || desktopID.startsWith(QLatin1Char('.'))
        || desktopID.contains(QLatin1String("..")))
        return false;
    // The slash is not among the allowed characters, so a valid id stays a single file name when
    // it is put into a path.
    for (const QChar c : desktopID) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_');
        if (!allowed)
            return false;
    }
    return true;
}

std::optional<QString> DesktopEntryIcons::entryPath(const QString& desktopID) const
{
    QString id = desktopID;
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    if (!isValidID(id))
        return std::nullopt;
    // An entry in a subfolder has the folder and a "-" in its id: kde-foo is kde/foo.desktop.
    QStringList candidates{id};
    // Reads each dash in turn as the folder separator: a-b-c gives a-b-c, a/b-c and a-b/c. A dash
    // at the very start ends the loop, since it would leave the folder without a name.
    for (qsizetype dash = id.indexOf(QLatin1Char('-')); dash > 0; dash = id.indexOf(QLatin1Char('-'), dash + 1))
        candidates.append(id.left(dash) + QLatin1Char('/') + id.mid(dash + 1));
    // Directories are the outer loop, so a subfolder spelling in an earlier directory wins over
    // the plain name in a later one.
    for (const auto& dir : m_dataDirs) {
        for (const auto& candidate : candidates) {
            const QString path = dir + QStringLiteral("/applications/") + candidate + QStringLiteral(".desktop");
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return std::nullopt;
}

std::optional<QString> DesktopEntryIcons::iconKey(const QString& entryPath)
{
    return entryKey(entryPath, QLatin1String("Icon"));
}

std::optional<QString> DesktopEntryIcons::entryKey(const QString& entryPath, QLatin1String key)
{
    QFile file(entryPath);
    // A missing file reports size 0 and passes the first test; it is the failing open that turns
    // it away.
    if (file.size() > kMaxIconEntryBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto lines = QString::fromUtf8(file.read(kMaxIconEntryBytes)).split(QLatin1Char('\n'));
    bool inMainGroup = false;
    for (const auto& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Splits at the first equals sign, so a value may contain more of them. The whole key must
        // match: Name[de]=Dateien does not answer for Name. The first match ends the search, even
        // when its value is empty.
        if (equals > 0 && line.left(equals).trimmed() == key) {
            const QString value = line.mid(equals + 1).trimmed();
            return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        }
    }
    return std::nullopt;
}

QIcon DesktopEntryIcons::resolve(const QString& icon) const
{
    // An absolute path that names no file gives an empty icon at once; theme and pixmaps are not
    // tried for it.
    if (QDir::isAbsolutePath(icon))
        return QFileInfo(icon).isFile() ? QIcon(icon) : QIcon();
    if (QIcon::hasThemeIcon(icon))
        return QIcon::fromTheme(icon);
    // Older applications install a plain image under pixmaps instead of into the theme.
    if (isValidID(icon)) {
        for (const auto& dir : m_dataDirs)
            for (const char* suffix : {".png", ".svg", ".xpm"}) {
                const QString path = dir + QStringLiteral("/pixmaps/") + icon + QLatin1String(suffix);
                if (QFileInfo(path).isFile())
                    return QIcon(path);
            }
    }
    return {};
}

QIcon DesktopEntryIcons::iconForApplication(const QString& desktopID) const
{
    const auto entry = entryPath(desktopID);
    if (!entry)
        return {};
    const auto icon = iconKey(*entry);
    return icon ? resolve(*icon) : QIcon();
}

} // namespace quorvelle
