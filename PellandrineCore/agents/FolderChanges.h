#pragma once

#include <QtCore/QSet>
#include <QtCore/QString>

namespace pellandrine {

// Which watched folders had events since the previous collection: a log was written, created,
// moved or removed in them. `everything` when nothing watches them, when events were lost, or
// when the periodic full listing is due: then every folder is listed again.
struct FolderChanges {
    bool everything = true;
    QSet<QString> folders;

    // Every folder counts as changed.
    [[nodiscard]] static FolderChanges all() { return {}; }
    // Only these folders changed.
    [[nodiscard]] static FolderChanges only(QSet<QString> changed) { return {false, std::move(changed)}; }

    [[nodiscard]] bool contains(const QString& folder) const { return everything || folders.contains(folder); }
};

} // namespace pellandrine
