#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The bar's tiles of the coding agents, Claude Code usage and Codex limits.
void declareAgentsTiles()
{
    TileViews::declare("Quorvelle.Agents", {
        {"agents", "TileAgents", "agents"},
        {"claudeUsage", "TileClaudeUsage", "aiUsage"},
        {"codexLimits", "TileCodexLimits", "aiUsage"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareAgentsTiles)

} // namespace

} // namespace quorvelle
