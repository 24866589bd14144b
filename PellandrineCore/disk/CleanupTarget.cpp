/*
 * Builds the lists of cache and build folders that can be cleaned, turns an entry into a full path
 * and measures what a folder holds. Entries carry paths relative to the home folder; url() joins
 * one to a home folder, and the result can be given to allocatedSize(), which runs a DiskScanner
 * over it. The cache folder is looked up in the environment on each call, by one helper, so both
 * lists agree on where caches live.
 */
#include "CleanupTarget.h"

#include "DiskScanner.h"

#include <QtCore/QDir>
#include <QtCore/QHashFunctions>

#include <limits>

namespace pellandrine {

namespace {

// The user's cache folder relative to the home folder: $XDG_CACHE_HOME when it is an absolute
// path inside the home folder, else ".cache".
QString cleanupTargetCacheFolder()
{
    const QString home = QDir::cleanPath(QDir::homePath());
    const QString cache = QDir::cleanPath(qEnvironmentVariable("XDG_CACHE_HOME"));
    // The added slash keeps a sibling out: with home /home/me, the folder /home/me2/cache does not
    // count as inside. An unset variable gives an empty path, which is not absolute, so it falls
    // through to the default.
    if (QDir::isAbsolutePath(cache) && cache.startsWith(home + QLatin1Char('/')))
        return cache.mid(home.size() + 1);
    return QStringLiteral(".cache");
}

} // namespace

QList<CleanupTarget> CleanupTarget::catalogue()
{
    using K = Kind;
    // The fields are filled by position (id, title, detail, relativePath, kind, symbol), so
    // reordering the struct's members would misplace these texts.
    return {
        {QStringLiteral("androidSystemImages"), QStringLiteral("Android System Images"),
         QStringLiteral("Emulator images. The Android SDK Manager downloads them again."),
         QStringLiteral("Android/Sdk/system-images"), K::rebuildable, QStringLiteral("ipad.and.iphone")},
        {QStringLiteral("appCaches"), QStringLiteral("App Caches"),
         QStringLiteral("Apps rebuild their caches. Quit large apps first."), cleanupTargetCacheFolder(),
         K::rebuildable, QStringLiteral("archivebox")},
        {QStringLiteral("npm"), QStringLiteral("npm Cache"), QStringLiteral("Packages npm downloads again when needed."),
         QStringLiteral(".npm/_cacache"), K::rebuildable, QStringLiteral("shippingbox")},
        {QStringLiteral("gradle"), QStringLiteral("Gradle Caches"), QStringLiteral("Dependencies Gradle downloads again."),
         QStringLiteral(".gradle/caches"), K::rebuildable, QStringLiteral("shippingbox")},
        {QStringLiteral("androidDevices"), QStringLiteral("Android Emulators"),
         QStringLiteral("Your emulated devices. Remove old ones in Android Studio's Device Manager."),
         QStringLiteral(".android/avd"), K::review, QStringLiteral("iphone.gen3")},
    };
}

QList<CleanupTarget> CleanupTarget::packageCaches()
{
    using K = Kind;
    // With the default folder this is ".cache/", which gives ".cache/yarn" and the like below.
    const QString cache = cleanupTargetCacheFolder() + QLatin1Char('/');
    return {
        {QStringLiteral("pnpm"), QStringLiteral("pnpm Store"), QStringLiteral("Packages pnpm downloads again."),
         QStringLiteral(".local/share/pnpm/store"), K::rebuildable, QStringLiteral("shippingbox")},
        {QStringLiteral("yarn"), QStringLiteral("Yarn Cache"), QStringLiteral("Packages Yarn downloads again."),
         cache + QStringLiteral("yarn"), K::rebuildable, QStringLiteral("shippingbox")},
        {QStringLiteral("pip"), QStringLiteral("pip Cache"), QStringLiteral("Python packages pip downloads again."),
         cache + QStringLiteral("pip"), K::rebuildable, QStringLiteral("shippingbox")},
        {QStringLiteral("goBuild"), QStringLiteral("Go Build Cache"), QStringLiteral("Compiled packages Go builds again."),
         cache + QStringLiteral("go-build"), K::rebuildable, QStringLiteral("hammer")},
        {QStringLiteral("ccache"), QStringLiteral("Compiler Cache"), QStringLiteral("Objects ccache compiles again."),
         cache + QStringLiteral("ccache"), K::rebuildable, QStringLiteral("hammer")},
        {QStringLiteral("homebrew"), QStringLiteral("Homebrew Cache"),
         QStringLiteral("Downloads Homebrew keeps after an install."), cache + QStringLiteral("Homebrew"),
         K::rebuildable, QStringLiteral("mug")},
    };
}

QString CleanupTarget::url(const QString& home) const
{
    QString base = home;
    // "/home/me//" becomes "/home/me"; the length test keeps a lone "/" from being cut to nothing.
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // The root already ends in its slash; joining with another would give "//.npm/_cacache".
    if (base == QLatin1String("/"))
        return base + relativePath;
    return base + QLatin1Char('/') + relativePath;
}

qint64 CleanupTarget::allocatedSize(const QString& folder)
{
    // The scanner's own walk, folding everything: links are not followed and a file with
    // several names counts once, as in every other size Disk Doctor shows.
    DiskScanner scanner;
    // No real file reaches this limit, so the scan keeps no separate entries for files; the total
    // at the root is what is read here.
    scanner.minItemSize = std::numeric_limits<qint64>::max();
    const DiskScanOutcome outcome = scanner.scan(folder);
    return outcome.result ? outcome.result->root->size : 0;
}

size_t qHash(const CleanupTarget& target, size_t seed) noexcept
{
    // These are the fields the defaulted operator== compares, so equal targets hash alike. A field
    // added to the struct joins the comparison by itself but has to be added here by hand.
    return qHashMulti(seed, target.id, target.title, target.detail, target.relativePath, int(target.kind),
                      target.symbol);
}

} // namespace pellandrine
