#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace pellandrine {

// A folder under the home folder that holds caches or build products of a developer tool or
// package manager: what it is called, why it can go, and whether it comes back by itself.
struct CleanupTarget {
    enum class Kind : quint8 {
        // The owning tool recreates the contents when needed.
        rebuildable,
        // The user's own builds or devices: to be looked at before removing.
        review,
    };

    QString id;
    QString title;
    QString detail;
    // Relative to the home folder, without a leading slash.
    QString relativePath;
    Kind kind = Kind::rebuildable;
    QString symbol;

    friend bool operator==(const CleanupTarget&, const CleanupTarget&) = default;

    // The main entries. The app caches entry is the user's cache folder ($XDG_CACHE_HOME when it
    // lies inside the home folder, else ~/.cache); the Android entries are the SDK's and the
    // emulator's default folders.
    [[nodiscard]] static QList<CleanupTarget> catalogue();
    // The package managers' and compilers' caches; all but pnpm's lie inside the cache folder, so
    // the app caches entry leaves them out of its own size.
    [[nodiscard]] static QList<CleanupTarget> packageCaches();

    // `home` with `relativePath` appended.
    [[nodiscard]] QString url(const QString& home) const;
    // Allocated bytes of the regular files anywhere below `folder`; 0 when it cannot be read.
    [[nodiscard]] static qint64 allocatedSize(const QString& folder);
};

[[nodiscard]] size_t qHash(const CleanupTarget& target, size_t seed = 0) noexcept;

} // namespace pellandrine
