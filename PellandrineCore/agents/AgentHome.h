#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

class QProcessEnvironment;

namespace pellandrine {

// Where the coding-agent tools keep their files on this machine. A plain value handed to every
// reader, so the readers stay pure and tests point them at a temporary home.
struct AgentHome {
    // The user's home folder.
    QString home;
    // XDG config home (default <home>/.config).
    QString configHome;
    // $CLAUDE_CONFIG_DIR when set to an absolute path, else empty.
    QString claudeConfigDir;
    // $CODEX_HOME when set to an absolute path, else empty.
    QString codexHome;

    // A home with the default XDG config folder and no tool overrides.
    explicit AgentHome(const QString& homeFolder);

    // Reads CLAUDE_CONFIG_DIR and CODEX_HOME from `environment`; relative values are ignored,
    // since they would resolve against our working folder, not the tool's.
    [[nodiscard]] static AgentHome fromEnvironment(const QString& homeFolder, const QString& configFolder,
                                                   const QProcessEnvironment& environment);

    // Claude Code's project folders, in the order they are read: ~/.claude/projects, then
    // $XDG_CONFIG_HOME/claude/projects, then $CLAUDE_CONFIG_DIR/projects.
    [[nodiscard]] QStringList claudeProjectFolders() const;
    // $CODEX_HOME/sessions, else ~/.codex/sessions.
    [[nodiscard]] QString codexSessionsFolder() const;
    // Cursor keeps what other platforms put under Application Support in XDG config home.
    [[nodiscard]] QString cursorStateDatabase() const;
    // The desktop application's database, then the command-line tool's.
    [[nodiscard]] QStringList antigravityDatabases() const;
};

} // namespace pellandrine
