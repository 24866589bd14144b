#pragma once

#include "AgentSessionReader.h"
#include "LineScan.h"
#include "SessionCache.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>

#include <memory>
#include <optional>

namespace pellandrine {

// Sessions of the Codex command-line agent, from the session logs it writes anywhere below its
// sessions folder. Every listed log gives a session; never reports needs-input.
class CodexReader final : public AgentSessionReader {
public:
    // The first line (which names the working folder) is read from this window...
    static constexpr qint64 headBytes = 65536;
    // ...and the status from this much of the end.
    static constexpr qint64 tailBytes = 262144;

    explicit CodexReader(std::shared_ptr<SessionCache> sessionCache);

    [[nodiscard]] QList<AgentSession> sessions(const AgentHome& home, const QDateTime& now) const override;
    // Lists again only the folders in `changes` (and those not listed before).
    [[nodiscard]] std::optional<QList<AgentSession>> changedSessions(const AgentHome& home, const QDateTime& now,
                                                                     const FolderChanges& changes) const override;
    [[nodiscard]] QStringList watchedFolders() const override;

    // The session of one log file, before ageing.
    [[nodiscard]] static std::optional<AgentSession> parseLog(const QString& url, const QDateTime& modified);
    // The same from the log's first line (as an object, if it was one), its tail lines (oldest
    // first) and its session id.
    [[nodiscard]] static AgentSession sessionFromLines(const std::optional<QJsonObject>& head,
                                                       const QList<QByteArray>& lines, const QString& sessionID,
                                                       const QDateTime& modified,
                                                       LineScan scan = LineScan::byteFilter);

    // Shared with every copy of the reader list; lives as long as the list.
    std::shared_ptr<SessionCache> cache;
};

} // namespace pellandrine
