#pragma once

#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The pure half of the one-time take-over of the former, sandboxed version's data: where that
// data lived, which of its preferences may come over, and the copy of its data folder. The
// application runs the plan once, before anything reads settings or files.
class LegacyMigrationPlan {
public:
    struct Locations {
        QString formerDataFolder;
        // The former defaults domain, and the preferences file inside its container; both are read
        // in our own defaults format.
        QString formerDomainFile;
        QString formerPreferencesFile;
        QString currentDataFolder;
    };

    // The former container is <home>/Library/Containers/<former id>/Data/Library; its defaults
    // domain is <config home>/<former id>/defaults.json.
    [[nodiscard]] static Locations locations(const QString& home, const QString& configHome,
                                             const QString& currentDataFolder, const QString& formerBundleID);

    // Bookmarks name places inside the former sandbox and migration flags belong to the former
    // version: neither may come over. Keys the current domain already holds are the caller's check.
    [[nodiscard]] static bool isImportableKey(const QString& key);

    // Copy only when the former folder exists and nothing is at the current location yet.
    [[nodiscard]] static bool shouldCopyData(const Locations& locations);

    // Copies the folder `from` with everything in it to `to`, which must not exist. The copy is
    // built beside `to` and renamed into place, so a failed copy leaves nothing at `to`.
    // Returns the error's description on failure.
    [[nodiscard]] static std::optional<QString> copyFolder(const QString& from, const QString& to);
};

} // namespace pellandrine
