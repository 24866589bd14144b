/*
 * Gathers the folders a test marks as changed and hands them over in one batch, after which
 * gathering starts afresh.
 */
#include "FakeFolderWatch.h"

namespace testing_support {

void FakeFolderWatch::watch(const QStringList& folders)
{
    watched = folders;
}

pellandrine::FolderChanges FakeFolderWatch::takeChanges()
{
    ++takes;
    // Built before the resets below, which would empty it. `lost` starts true, so the first take
    // reports everything.
    pellandrine::FolderChanges changes =
        lost ? pellandrine::FolderChanges::all() : pellandrine::FolderChanges::only(changed);
    lost = false;
    changed.clear();
    return changes;
}

void FakeFolderWatch::change(const QString& folder)
{
    changed.insert(folder);
}

} // namespace testing_support
