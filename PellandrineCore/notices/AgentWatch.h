#pragma once

#include <PellandrineCore/agents/AgentKind.h>
#include <PellandrineCore/agents/AgentSession.h>
#include <PellandrineCore/agents/AgentStatus.h>

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The coding agents between refreshes: a log of every status change with the length of the run
// it ended, and which agent's application is in front. It tells which agents the user is
// looking at, and what the others did while the user was away.
struct AgentWatch {
    // One status change of one session.
    struct Change {
        QString sessionID;
        AgentKind kind = AgentKind::claudeCode;
        std::optional<QString> project;
        AgentStatus from = AgentStatus::idle;
        AgentStatus to = AgentStatus::idle;
        // The session's detail when the change was seen.
        std::optional<QString> detail;
        // How long the run had lasted, for a change that ends one.
        std::optional<double> ranFor;
        QDateTime at;

        // The digest's wording of the change; none for a change not worth telling (finished to idle).
        [[nodiscard]] std::optional<QString> line() const;

        friend bool operator==(const Change&, const Change&) = default;
    };

    // One session's lines in the away digest, oldest first.
    struct DigestEntry {
        QString sessionID;
        AgentKind kind = AgentKind::claudeCode;
        std::optional<QString> project;
        QStringList lines;

        [[nodiscard]] const QString& id() const { return sessionID; }
        // The agent's name, then " · " and the project when there is one.
        [[nodiscard]] QString heading() const;

        friend bool operator==(const DigestEntry&, const DigestEntry&) = default;
    };

    // Changes older than this are forgotten at the next observe.
    static constexpr double logSpan = 21600;
    // An application away from the front at least this long comes back to a digest.
    static constexpr double awayAtLeast = 120;
    // An application that left the front at most this long ago still counts as looked at.
    static constexpr double focusLingers = 20;

    explicit AgentWatch(const QDateTime& now)
        : lastLookAt(now)
    {
    }

    // Takes in the sessions of one refresh: logs each status change, and starts and ends runs.
    void observe(const QList<AgentSession>& sessions, const QDateTime& now);
    // Records the agent whose application is now in front (none when the front application is no
    // agent's); true when that agent's application comes back after at least 120 s away.
    [[nodiscard]] bool setFront(std::optional<AgentKind> kind, const QDateTime& now);
    // The agent in front and those that left the front at most 20 s ago.
    [[nodiscard]] QSet<AgentKind> focusedAgents(const QDateTime& now) const;
    // The changes after `since` (strictly) with a line, except those of `leaveOut`, grouped per
    // session in the order the sessions first changed.
    [[nodiscard]] QList<DigestEntry> digest(const QDateTime& since, const QSet<AgentKind>& leaveOut) const;

    // When the digest was last taken; the next one starts here.
    QDateTime lastLookAt;
    // The changes of the last 6 hours, oldest first.
    QList<Change> log;
    std::optional<AgentKind> front;
    // When each agent's application last left the front.
    QHash<AgentKind, QDateTime> lastFront;
    // The last seen state of every session seen in this run of the application.
    QHash<QString, AgentSession> last;
    // When each session's current run began (RunStarts: gone with a session that left the list).
    QHash<QString, QDateTime> runStart;
};

} // namespace pellandrine
