#pragma once

#include <PellandrineCore/agents/FolderChanges.h>

#include <QtCore/QStringList>

namespace quorvelle {

// Tells which folders had changes to their entries (a file written, created, moved or removed)
// since it was last asked, so that a refresh lists again only those. Used from the main thread.
class FolderWatch {
public:
    virtual ~FolderWatch() = default;

    // Watches exactly these folders from now on (each on its own, not their subfolders). A folder
    // newly watched counts as changed at the next takeChanges, since it may have changed before
    // its watch began.
    virtual void watch(const QStringList& folders) = 0;
    // The watched folders with changes since the previous call, and forgets them; everything when
    // changes may have been missed (events lost, a folder that cannot be watched).
    [[nodiscard]] virtual pellandrine::FolderChanges takeChanges() = 0;

    // What a periodic refresh works from: the watch's changes, taken every time so a full listing
    // leaves none behind; everything without a watch, and at every `fullListingEvery`-th refresh,
    // so a change the watch missed is made good in time.
    static pellandrine::FolderChanges changesForRefresh(FolderWatch* watch, int& refreshesSinceFullListing,
                                                       int fullListingEvery)
    {
        pellandrine::FolderChanges changes = watch ? watch->takeChanges() : pellandrine::FolderChanges::all();
        if (++refreshesSinceFullListing >= fullListingEvery)
            changes = pellandrine::FolderChanges::all();
        if (changes.everything)
            refreshesSinceFullListing = 0;
        return changes;
    }
};

} // namespace quorvelle
