#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the coding agents, Claude Code usage and Codex limits.
void declareAgentsTiles()
{
    TileViews::declare({
        {"agents", "agents/qml/TileAgents.qml", "agents"},
        {"claudeUsage", "agents/qml/TileClaudeUsage.qml", "aiUsage"},
        {"codexLimits", "agents/qml/TileCodexLimits.qml", "aiUsage"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareAgentsTiles)

} // namespace

} // namespace quorvelle
