#pragma once

#include "AgentKind.h"
#include "AgentStatus.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// One session of one tool as a reader reports it. Rebuilt on every refresh, never stored.
// The tools' texts go into title, project and detail unchanged.
struct AgentSession {
    // The kind's prefix followed by the tool's own id of the session; the same on every refresh,
    // so consumers can remember a session's previous status by it.
    QString id;
    AgentKind kind = AgentKind::claudeCode;
    QString title;
    std::optional<QString> project;
    std::optional<QString> detail;
    AgentStatus status = AgentStatus::idle;
    // Last activity: the log's modification time or the database row's update time.
    QDateTime updatedAt;

    // All seven fields count: a republished list that differs anywhere is a change.
    friend bool operator==(const AgentSession& a, const AgentSession& b);
};

[[nodiscard]] size_t qHash(const AgentSession& session, size_t seed = 0) noexcept;

} // namespace pellandrine
