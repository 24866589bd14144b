#pragma once

#include <QtCore/QString>

namespace quorvelle {

// Where our files and other tools' files live. Every path the application builds starts here, so
// tests can point the whole process at a temporary home.
class Paths {
public:
    virtual ~Paths() = default;

    [[nodiscard]] virtual QString home() const = 0;
    // XDG data home; "Application Support" of other tools' documentation.
    [[nodiscard]] virtual QString dataHome() const = 0;
    [[nodiscard]] virtual QString configHome() const = 0;
    [[nodiscard]] virtual QString cacheHome() const = 0;
    // Per-user folder for sockets and locks (XDG runtime dir, or a private folder under /tmp).
    [[nodiscard]] virtual QString runtimeDir() const = 0;
    // The user's download folder (XDG_DOWNLOAD_DIR of user-dirs.dirs, else ~/Downloads).
    [[nodiscard]] virtual QString downloads() const = 0;

    // Our own Application Support folder: <data home>/Pellandrine.
    [[nodiscard]] QString applicationSupport() const { return dataHome() + QStringLiteral("/Pellandrine"); }
    [[nodiscard]] QString applicationSupportFile(const QString& relative) const
    {
        return applicationSupport() + QLatin1Char('/') + relative;
    }
};

} // namespace quorvelle
