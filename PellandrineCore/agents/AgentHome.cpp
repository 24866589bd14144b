/*
 * Works out the tools' folders and databases as path strings, without checking that they exist.
 * The constructor sets the defaults, fromEnvironment lays the absolute overrides on top, and the
 * path methods derive their results from those fields at each call.
 */
#include "AgentHome.h"

#include <QtCore/QDir>
#include <QtCore/QProcessEnvironment>

namespace pellandrine {

namespace {

QString absoluteOrEmpty(const QString& value)
{
    return !value.isEmpty() && QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

} // namespace

// configHome is built from the already cleaned home, which relies on home being declared first in
// the struct.
AgentHome::AgentHome(const QString& homeFolder)
    : home(QDir::cleanPath(homeFolder))
    , configHome(home + QStringLiteral("/.config"))
{
}

AgentHome AgentHome::fromEnvironment(const QString& homeFolder, const QString& configFolder,
                                     const QProcessEnvironment& environment)
{
    AgentHome result(homeFolder);
    // An empty or relative folder leaves the constructor's default in place.
    if (const QString config = absoluteOrEmpty(configFolder); !config.isEmpty())
        result.configHome = config;
    result.claudeConfigDir = absoluteOrEmpty(environment.value(QStringLiteral("CLAUDE_CONFIG_DIR")));
    result.codexHome = absoluteOrEmpty(environment.value(QStringLiteral("CODEX_HOME")));
    return result;
}

QStringList AgentHome::claudeProjectFolders() const
{
    QStringList folders{home + QStringLiteral("/.claude/projects"), configHome + QStringLiteral("/claude/projects")};
    if (!claudeConfigDir.isEmpty())
        folders.append(claudeConfigDir + QStringLiteral("/projects"));
    // Keeps the first of equal paths, so a CLAUDE_CONFIG_DIR that names ~/.claude does not list
    // its projects twice. The comparison is by text, which is why the parts are cleaned
    // beforehand.
    folders.removeDuplicates();
    return folders;
}

QString AgentHome::codexSessionsFolder() const
{
    return (codexHome.isEmpty() ? home + QStringLiteral("/.codex") : codexHome) + QStringLiteral("/sessions");
}

QString AgentHome::cursorStateDatabase() const
{
    return configHome + QStringLiteral("/Cursor/User/globalStorage/state.vscdb");
}

QStringList AgentHome::antigravityDatabases() const
{
    return {home + QStringLiteral("/.gemini/antigravity/conversation_summaries.db"),
            home + QStringLiteral("/.gemini/antigravity-cli/conversation_summaries.db")};
}

} // namespace pellandrine
