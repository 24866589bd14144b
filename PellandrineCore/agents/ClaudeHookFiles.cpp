/*
 * Derives the hook's paths from two folders by joining strings only; nothing is looked up or
 * created on disk.
 */
#include "ClaudeHookFiles.h"

namespace pellandrine {

ClaudeHookFiles ClaudeHookFiles::in(const QString& supportFolder, const QString& home)
{
    ClaudeHookFiles files;
    files.supportFolder = supportFolder;
    files.statusFile = supportFolder + QStringLiteral("/claude-status.json");
    files.script = supportFolder + QStringLiteral("/claude-statusline.sh");
    files.savedCommandFile = supportFolder + QStringLiteral("/claude-statusline-original");
    files.settingsFile = home + QStringLiteral("/.claude/settings.json");
    // Built from settingsFile, so that one has to be set first.
    files.backupFile = files.settingsFile + QStringLiteral(".pellandrine-backup");
    return files;
}

} // namespace pellandrine
