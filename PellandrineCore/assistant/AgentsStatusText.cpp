/*
 * Turns a list of agent sessions into plain text for the assistant, one line per session that is
 * not idle, with ages counted from the moment the caller passes in.
 */
#include "AgentsStatusText.h"

#include <QtCore/QStringList>

namespace pellandrine::AgentsStatusText {

namespace {

// Idle leaves the switch and shares the last return, so a value outside the enumeration reads as
// idle too.
QString agentsStatusTextStatus(AgentStatus status)
{
    switch (status) {
    case AgentStatus::needsInput:
        return QStringLiteral("needsInput");
    case AgentStatus::working:
        return QStringLiteral("working");
    case AgentStatus::finished:
        return QStringLiteral("finished");
    case AgentStatus::idle:
        break;
    }
    return QStringLiteral("idle");
}

} // namespace

QString text(const QList<AgentSession>& sessions, const QDateTime& now)
{
    QStringList lines;
    for (const AgentSession& session : sessions) {
        if (session.status == AgentStatus::idle)
            continue;
        // Whole minutes, truncated toward zero (a date in the future gives 0 or less).
        const qint64 minutes = session.updatedAt.isValid() ? session.updatedAt.secsTo(now) / 60 : 0;
        const QString separator = QStringLiteral(" \u00B7 ");
        // A missing project shows as a dash, while a missing detail leaves its place empty between
        // two separators, so a line keeps its five fields.
        lines.append(session.kind.displayName() + separator + session.project.value_or(QStringLiteral("-"))
                     + separator + agentsStatusTextStatus(session.status) + separator
                     + session.detail.value_or(QString()) + separator + QString::number(minutes)
                     + QStringLiteral(" min ago"));
    }
    // Tests the lines, not the sessions, because a list of idle sessions also ends up with nothing
    // to say.
    if (lines.isEmpty())
        return QStringLiteral("No agent sessions are active.");
    return lines.join(QLatin1Char('\n'));
}

} // namespace pellandrine::AgentsStatusText
