/*
 * Works out desktop folder paths for a given home and hands out the name lists that go with them.
 * A user folder is looked up for the running process, cut down to its part below that process's
 * home, and joined onto the `home` passed in, so another home gets the same relative layout. A
 * location that cannot be cut down this way gives way to a default name. Lists that do not depend
 * on a home are built once and shared by reference; the others are built anew on each call.
 */
#include "DiskLayout.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

namespace pellandrine {

namespace {

QString diskLayoutJoin(const QString& home, const QString& relative)
{
    // Cleaning drops a trailing slash first: "/home/u/" and "Downloads" give "/home/u/Downloads",
    // without a doubled slash.
    return DiskLayout::join(QDir::cleanPath(home), relative);
}

// The path of a standard location relative to the process's home folder, or `fallback` when it
// is not inside it (or is the home folder itself, as an unset XDG folder can be).
QString diskLayoutRelative(const QString& location, const QString& fallback)
{
    const QString processHome = QDir::cleanPath(QDir::homePath());
    const QString path = QDir::cleanPath(location);
    // The slash in the prefix keeps siblings out: with home "/home/u", "/home/u2/x" falls back,
    // while "/home/u/Data" is cut after 8 characters to "Data". The home folder itself has no such
    // slash after cleaning, so it falls back too.
    if (!location.isEmpty() && path.startsWith(processHome + QLatin1Char('/')))
        return path.mid(processHome.size() + 1);
    return fallback;
}

QString diskLayoutUserFolder(QStandardPaths::StandardLocation location, const char* fallback)
{
    return diskLayoutRelative(QStandardPaths::writableLocation(location), QString::fromLatin1(fallback));
}

} // namespace

QString DiskLayout::join(const QString& folder, const QString& name)
{
    if (folder == QLatin1String("/"))
        return QLatin1Char('/') + name;
    return folder + QLatin1Char('/') + name;
}

bool DiskLayout::isAtOrBelow(const QString& path, const QString& folder)
{
    if (folder == QLatin1String("/"))
        return true;
    // Compares text only, so both paths must be clean and `folder` must not end in a slash. The
    // character after the prefix decides: "/usrlocal" starts with "/usr", but its character 4 is
    // "l", so it is not below. Equal sizes are tested first, as there is no character to read
    // then.
    return path.startsWith(folder) && (path.size() == folder.size() || path[folder.size()] == QLatin1Char('/'));
}

const QStringList& DiskLayout::protectedSystemPaths()
{
    static const QStringList paths{
        QStringLiteral("/usr"), QStringLiteral("/opt"), QStringLiteral("/bin"), QStringLiteral("/sbin"),
        QStringLiteral("/lib"), QStringLiteral("/lib64"), QStringLiteral("/etc"), QStringLiteral("/var"),
        QStringLiteral("/boot"), QStringLiteral("/srv"), QStringLiteral("/snap"), QStringLiteral("/nix"),
    };
    return paths;
}

QStringList DiskLayout::protectedHomePaths(const QString& home)
{
    return {diskLayoutJoin(home, QStringLiteral(".local/share")), diskLayoutJoin(home, QStringLiteral(".config")),
            diskLayoutJoin(home, QStringLiteral(".var")), diskLayoutJoin(home, QStringLiteral("snap"))};
}

QString DiskLayout::trashPath(const QString& home)
{
    // An unset variable reads as empty and so takes the fallback, as does a data folder on another
    // disk such as "/mnt/data".
    const QString data = diskLayoutRelative(qEnvironmentVariable("XDG_DATA_HOME"), QStringLiteral(".local/share"));
    return diskLayoutJoin(home, data + QStringLiteral("/Trash"));
}

QString DiskLayout::downloadsPath(const QString& home)
{
    return diskLayoutJoin(home, diskLayoutUserFolder(QStandardPaths::DownloadLocation, "Downloads"));
}

QStringList DiskLayout::screenshotFolders(const QString& home)
{
    return {diskLayoutJoin(home, diskLayoutUserFolder(QStandardPaths::DesktopLocation, "Desktop")),
            diskLayoutJoin(home, diskLayoutUserFolder(QStandardPaths::PicturesLocation, "Pictures")
                                     + QStringLiteral("/Screenshots"))};
}

const QStringList& DiskLayout::screenshotPrefixes()
{
    static const QStringList prefixes{QStringLiteral("Screenshot"), QStringLiteral("Screen Shot"),
                                      QStringLiteral("Screen Recording"), QStringLiteral("Screencast")};
    return prefixes;
}

const QSet<QString>& DiskLayout::installerExtensions()
{
    // Entries have no leading dot and are matched whole, so a lookup needs the lower-case last
    // suffix: "gz" is found, "tar.gz" is not.
    static const QSet<QString> extensions{
        // Disk images: installer ISOs, images written to sticks, virtual machines' disks.
        QStringLiteral("iso"), QStringLiteral("img"), QStringLiteral("qcow2"), QStringLiteral("vmdk"),
        QStringLiteral("vdi"), QStringLiteral("vhd"), QStringLiteral("vhdx"), QStringLiteral("ova"),
        QStringLiteral("dmg"),
        // Installers and packages, also the other desktops' ones kept for Wine or a second machine.
        QStringLiteral("deb"), QStringLiteral("rpm"), QStringLiteral("appimage"), QStringLiteral("flatpak"),
        QStringLiteral("flatpakref"), QStringLiteral("snap"), QStringLiteral("run"), QStringLiteral("exe"),
        QStringLiteral("msi"), QStringLiteral("pkg"), QStringLiteral("mpkg"), QStringLiteral("xip"),
        // Archives, also the last part of "name.tar.gz".
        QStringLiteral("zip"), QStringLiteral("tar"), QStringLiteral("gz"), QStringLiteral("tgz"),
        QStringLiteral("xz"), QStringLiteral("txz"), QStringLiteral("bz2"), QStringLiteral("tbz2"),
        QStringLiteral("zst"), QStringLiteral("7z"), QStringLiteral("rar"),
    };
    return extensions;
}

QStringList DiskLayout::homeFolderNames()
{
    struct Folder {
        QStandardPaths::StandardLocation location;
        const char* fallback;
    };
    static constexpr Folder folders[] = {
        {QStandardPaths::DesktopLocation, "Desktop"},     {QStandardPaths::DocumentsLocation, "Documents"},
        {QStandardPaths::DownloadLocation, "Downloads"},  {QStandardPaths::MusicLocation, "Music"},
        {QStandardPaths::PicturesLocation, "Pictures"},   {QStandardPaths::MoviesLocation, "Videos"},
        {QStandardPaths::PublicShareLocation, "Public"}, {QStandardPaths::TemplatesLocation, "Templates"},
    };
    QStringList names;
    // An entry may hold slashes, as a setting of "~/Files/Docs" yields "Files/Docs", and two
    // settings naming one folder yield it twice.
    for (const Folder& folder : folders)
        names.append(diskLayoutUserFolder(folder.location, folder.fallback));
    names << QStringLiteral(".config") << QStringLiteral(".local") << QStringLiteral(".local/share")
          << QStringLiteral(".ssh") << QStringLiteral(".gnupg");
    return names;
}

} // namespace pellandrine
