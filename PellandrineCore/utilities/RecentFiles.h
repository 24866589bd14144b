#pragma once

#include <QtCore/QDir>
#include <QtCore/QStringList>

namespace pellandrine {

// The newest files of a folder, for the downloads tile.
namespace RecentFiles {

// The paths of at most `count` entries of `folder`, newest content change first (an entry whose
// time cannot be read counts as the oldest, ties by name), hidden entries skipped. An unreadable
// or missing folder gives none.
[[nodiscard]] QStringList newest(const QDir& folder, int count);

} // namespace RecentFiles

} // namespace pellandrine
