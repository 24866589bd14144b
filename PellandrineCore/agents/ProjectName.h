#pragma once

#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The last folder name of a working folder given as a path or a "file://" URL (percent escapes
// decoded), as shownFileName shows it; nothing for no text, an empty text or an invalid URL. Every
// reader names projects so.
[[nodiscard]] std::optional<QString> projectName(const std::optional<QString>& pathOrURL);

} // namespace pellandrine
