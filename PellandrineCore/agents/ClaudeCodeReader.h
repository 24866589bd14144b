#pragma once

#include "AgentSessionReader.h"
#include "LineScan.h"
#include "SessionCache.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

#include <memory>
#include <optional>

namespace pellandrine {

// Sessions of the Claude Code command-line agent, from the project logs it keeps one folder per
// project: only logs directly inside a project folder count. Never reports needs-input.
class ClaudeCodeReader final : public AgentSessionReader {
public:
    // How much of a log's end is read when it changed.
    static constexpr qint64 tailBytes = 262144;

    explicit ClaudeCodeReader(std::shared_ptr<SessionCache> sessionCache);

    [[nodiscard]] QList<AgentSession> sessions(const AgentHome& home, const QDateTime& now) const override;
    // Lists again only the folders in `changes` (and those not listed before).
    [[nodiscard]] std::optional<QList<AgentSession>> changedSessions(const AgentHome& home, const QDateTime& now,
                                                                     const FolderChanges& changes) const override;
    [[nodiscard]] QStringList watchedFolders() const override;

    // The session of one log file, before ageing; nothing when its tail has no conversation line.
    [[nodiscard]] static std::optional<AgentSession> parseLog(const QString& url, const QDateTime& modified);
    // The same from the log's tail lines (oldest first) and its session id.
    [[nodiscard]] static std::optional<AgentSession> sessionFromLines(const QList<QByteArray>& lines,
                                                                      const QString& sessionID,
                                                                      const QDateTime& modified,
                                                                      LineScan scan = LineScan::byteFilter);

    // Shared with every copy of the reader list; lives as long as the list.
    std::shared_ptr<SessionCache> cache;
};

} // namespace pellandrine
