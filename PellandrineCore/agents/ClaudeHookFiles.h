#pragma once

#include <QtCore/QString>

namespace pellandrine {

// Where the Claude Code status-line hook keeps its files: ours in the support folder, Claude
// Code's settings in the home folder.
struct ClaudeHookFiles {
    // <data home>/Pellandrine.
    QString supportFolder;
    // The last status-line input that held plan limits, written by the script.
    QString statusFile;
    // The hook script, mode 0755.
    QString script;
    // The user's own status-line command, UTF-8 without a line end.
    QString savedCommandFile;
    // ~/.claude/settings.json.
    QString settingsFile;
    // settings.json.pellandrine-backup: the file as it was before our first write, made again at
    // each connect that finds the file changed since.
    QString backupFile;

    [[nodiscard]] static ClaudeHookFiles in(const QString& supportFolder, const QString& home);
};

} // namespace pellandrine
