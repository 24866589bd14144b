#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// One file or folder a finding proposes for the Trash.
struct CleanupItem {
    // The absolute path of the file or folder (a file's URL on this desktop is its path).
    QString url;
    // The name shown for it; each rule says how it is made.
    QString title;
    // The space its removal frees, as the scanned tree counts it (allocated bytes).
    qint64 bytes = 0;
    // The date shown with it; which date depends on the rule.
    std::optional<QDateTime> modified;
    // The folder itself stays and only its children go to the Trash.
    bool contentsOnly = false;
    // Names of children that stay in place when only the contents go.
    QSet<QString> keeping;
    // Whether it was a folder when the tree was scanned; none when not known. The move refuses
    // an item whose type changed since.
    std::optional<bool> isFolder;

    // Identity is the path: two items for the same path are the same entry in a list.
    [[nodiscard]] const QString& id() const { return url; }

    friend bool operator==(const CleanupItem&, const CleanupItem&) = default;
};

[[nodiscard]] size_t qHash(const CleanupItem& item, size_t seed = 0) noexcept;

} // namespace pellandrine
