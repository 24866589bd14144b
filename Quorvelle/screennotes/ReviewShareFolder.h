#pragma once

#include "ReviewExport.h"

#include <QtCore/QString>

#include <optional>

namespace quorvelle {

// Where a shared review is written: every share gets a new folder "ScreenReview-<UUID>", readable
// by the user alone (0700), inside our own private parent folder "Pellandrine/Shares". That parent
// lives in the runtime folder when that one is the user's alone, else in the cache folder, never in
// the shared temporary folder. Share folders outlive the share (the file manager and whatever the
// file was dragged into still read it) and are removed at the next launch.
class ReviewShareFolder {
public:
    static inline const QString folderPrefix = QStringLiteral("ScreenReview-");
    static inline const QString fileName = QStringLiteral("Screen Review.pdf");

    // The parent folder of new shares for these base folders; nothing when neither can hold one.
    [[nodiscard]] static std::optional<QString> parentFolder(const QString& runtimeDir, const QString& cacheHome,
                                                             QString* error = nullptr);
    // A new, empty share folder, 0700; nothing when it cannot be made, with the reason in `error`.
    [[nodiscard]] static std::optional<QString> create(const QString& runtimeDir, const QString& cacheHome,
                                                       QString* error = nullptr);
    // The review's PDF in a new share folder. A folder whose PDF could not be written is removed again.
    [[nodiscard]] static ReviewExport::Outcome writePDF(const ReviewExport::Snapshot& snapshot,
                                                        const QString& runtimeDir, const QString& cacheHome);
    // Removes the share folders left by earlier launches under either base folder: only real folders
    // named with our prefix inside our own parent; links inside them go as links, never followed.
    static void removeEarlier(const QString& runtimeDir, const QString& cacheHome);
};

} // namespace quorvelle
