#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtGui/QIcon>

namespace quorvelle {

class AppIconSource;

// Application icons by desktop-file id, remembered for the life of the process so views may ask
// on every paint. Every answer is kept, the fallback too: an application installed after its
// first lookup shows the fallback until the next start.
class AppIcons {
public:
    explicit AppIcons(const AppIconSource& source);

    // Never a null icon: an id of no installed application gives the "app.dashed" symbol.
    [[nodiscard]] QIcon appIcon(const QString& desktopID);
    // Whether the desktop has an icon of its own for the application (appIcon is no fallback).
    [[nodiscard]] bool hasAppIcon(const QString& desktopID);

    // The "app.dashed" symbol drawn in a neutral grey; views size and place it.
    [[nodiscard]] static QIcon fallbackIcon();

private:
    const AppIconSource& m_source;
    QHash<QString, QIcon> m_cache;
};

} // namespace quorvelle
