#pragma once

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pellandrine {

// Where things live on a Linux desktop, for the analyzer's rules and for the Trash's safety
// check: one table, so the two never disagree. Folders that the user's XDG settings name
// (Desktop, Downloads, ...) are read through QStandardPaths and placed under the given home.
namespace DiskLayout {

// `folder` and `name` joined by one slash; below "/" that is "/" and the name.
[[nodiscard]] QString join(const QString& folder, const QString& name);
// Whether `path` is `folder` or lies below it; every path lies below "/".
[[nodiscard]] bool isAtOrBelow(const QString& path, const QString& folder);
// System folders whose subtrees the tree-wide rules never enter and that are never moved.
[[nodiscard]] const QStringList& protectedSystemPaths();
// The home folders with the same protection: ~/.local/share (it holds the Trash), ~/.config,
// ~/.var and ~/snap.
[[nodiscard]] QStringList protectedHomePaths(const QString& home);
// The user's Trash: $XDG_DATA_HOME/Trash when the data folder lies inside the home folder, else
// ~/.local/share/Trash.
[[nodiscard]] QString trashPath(const QString& home);
// A folder of the user's XDG settings, placed under `home` (its default name when the setting
// points outside the home folder).
[[nodiscard]] QString downloadsPath(const QString& home);
// The folders searched for screenshots: the Desktop and ~/Pictures/Screenshots.
[[nodiscard]] QStringList screenshotFolders(const QString& home);
// Case-sensitive name prefixes of screenshots and screen recordings, in the order tried.
[[nodiscard]] const QStringList& screenshotPrefixes();
// Lower-case extensions of downloaded installers and archives.
[[nodiscard]] const QSet<QString>& installerExtensions();
// Folders directly or just below the home folder that are never moved themselves: the XDG user
// folders (by their names in the user's settings), .config, .local, .local/share, .ssh, .gnupg.
[[nodiscard]] QStringList homeFolderNames();

} // namespace DiskLayout

} // namespace pellandrine
