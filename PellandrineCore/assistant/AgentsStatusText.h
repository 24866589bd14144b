#pragma once

#include <PellandrineCore/agents/AgentSession.h>

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace pellandrine {

// What Ask Buddy says about the coding agents: one line per session that is not idle, in the
// given order ("Claude Code · shop · working · Running tests · 3 min ago"), or that none is active.
namespace AgentsStatusText {

[[nodiscard]] QString text(const QList<AgentSession>& sessions, const QDateTime& now);

} // namespace AgentsStatusText

} // namespace pellandrine
