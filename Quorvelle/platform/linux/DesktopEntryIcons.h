#pragma once

#include "platform/AppIconSource.h"

#include <QtCore/QStringList>

#include <optional>

namespace quorvelle {

// Application icons through desktop entries in the XDG application folders and the icon theme.
class DesktopEntryIcons final : public AppIconSource {
public:
    // `dataDirs` in order of precedence: the user's data home first, then XDG_DATA_DIRS.
    explicit DesktopEntryIcons(QStringList dataDirs);

    // <data home>, then each absolute entry of XDG_DATA_DIRS (default /usr/local/share:/usr/share).
    [[nodiscard]] static QStringList dataDirs(const QString& dataHome);

    [[nodiscard]] QIcon iconForApplication(const QString& desktopID) const override;

    // The desktop entry that defines `desktopID` ("org.gnome.Nautilus" or with ".desktop"), or
    // nothing. An id comes from other programs, so one that could name a path outside the
    // application folders is refused rather than looked up.
    [[nodiscard]] std::optional<QString> entryPath(const QString& desktopID) const;
    // The Icon key of the entry's [Desktop Entry] group.
    [[nodiscard]] static std::optional<QString> iconKey(const QString& entryPath);
    // Any key of the entry's [Desktop Entry] group (untranslated); nothing when absent or empty.
    [[nodiscard]] static std::optional<QString> entryKey(const QString& entryPath, QLatin1String key);
    [[nodiscard]] static bool isValidID(const QString& desktopID);

private:
    [[nodiscard]] QIcon resolve(const QString& icon) const;

    QStringList m_dataDirs;
};

} // namespace quorvelle
