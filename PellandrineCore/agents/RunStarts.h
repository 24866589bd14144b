#pragma once

#include <PellandrineCore/agents/AgentSession.h>
#include <PellandrineCore/agents/AgentStatus.h>

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace pellandrine {

// When each agent session's current run began, one rule for every part of the application that
// measures runs (the notices' "a 20-minute run", the away digest's "after 20 min"): a run begins
// the first time a session is seen working or needing input, needing input does not end it, and
// finishing or going idle does. A session missing from a refresh's list ends its run too: when it
// comes back, a new one starts, rather than one counted across the time nobody saw it.
namespace RunStarts {

// Records `status`, seen at `now`, of the session `id`.
void follow(QHash<QString, QDateTime>& starts, const QString& id, AgentStatus status, const QDateTime& now);
// Forgets the runs of the sessions that are not in `sessions`.
void forgetGone(QHash<QString, QDateTime>& starts, const QList<AgentSession>& sessions);

} // namespace RunStarts

} // namespace pellandrine
