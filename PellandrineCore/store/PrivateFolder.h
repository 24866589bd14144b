#pragma once

#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// Whether `path` is a folder (not a link to one) of this user's that nobody else may enter, as a
// runtime folder must be.
[[nodiscard]] bool isPrivateFolder(const QString& path);

// Makes `path` such a folder when it is missing (its parent must exist), or closes one of ours
// that others may only look into. Nothing when it is one now; else why it cannot be used, for the
// user: a link, no folder, another user's, or one others may write into (whatever is in it could
// be theirs).
[[nodiscard]] std::optional<QString> makePrivateFolder(const QString& path);

// Takes from a folder of this user's (not a link) what others may do in it, and leaves what its
// owner may do as the owner set it: a folder the user made read-only stays so. Whether it now is
// closed to others.
bool closeFolderToOthers(const QString& path);

} // namespace pellandrine
