#pragma once

#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The folder the folder widget watches: its name and how many visible entries it holds.
struct FolderSummary {
    QString name;
    // Entries directly inside the folder, those whose names start with a dot not counted.
    int count = 0;

    friend bool operator==(const FolderSummary&, const FolderSummary&) = default;

    // One listing of `path`, without looking at any entry itself: a folder of a hundred thousand
    // entries costs one pass over its names. Nothing when `path` is not a folder that can be read
    // (missing, a file, a pipe, no permission).
    [[nodiscard]] static std::optional<FolderSummary> read(const QString& path);
    // The name shown for `path`: its last component ("/" for the root), as shownFileName shows it.
    [[nodiscard]] static QString displayName(const QString& path);
};

} // namespace pellandrine
