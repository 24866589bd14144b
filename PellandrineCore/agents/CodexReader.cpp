/*
 * Turns Codex session logs into one AgentSession per log, with the listing and the keeping of
 * results left to a shared SessionCache. Both ways of asking for sessions hand the cache parseLog,
 * which reads a log's two ends and passes them to sessionFromLines: the head gives the project,
 * the tail the status and the running tool. Without a cache every query answers with an empty
 * list.
 */
#include "CodexReader.h"

#include "AgentTiming.h"
#include "ProjectName.h"

#include <PellandrineCore/store/JsonFields.h>

namespace pellandrine {

CodexReader::CodexReader(std::shared_ptr<SessionCache> sessionCache)
    : cache(std::move(sessionCache))
{
}

QList<AgentSession> CodexReader::sessions(const AgentHome& home, const QDateTime& now) const
{
    if (!cache)
        return {};
    // The lookback is in seconds and addMSecs takes milliseconds, hence the factor; the minus sign
    // puts the cutoff before `now`.
    const QDateTime cutoff = now.addMSecs(-qint64(AgentTiming::lookback * 1000));
    const QList<LogFile> logs = recentLogFiles(home.codexSessionsFolder(), cutoff, true);
    return cache->sessions(logs, now, &CodexReader::parseLog);
}

std::optional<QList<AgentSession>> CodexReader::changedSessions(const AgentHome& home, const QDateTime& now,
                                                                  const FolderChanges& changes) const
{
    // An empty list, not nullopt: the caller gets an answer that holds no sessions.
    if (!cache)
        return QList<AgentSession>();
    return cache->changedSessions(QStringList{home.codexSessionsFolder()}, LogFolderTree::Shape::recursive, now, changes,
                                  &CodexReader::parseLog);
}

QStringList CodexReader::watchedFolders() const
{
    return cache ? cache->watchedFolders() : QStringList();
}

std::optional<AgentSession> CodexReader::parseLog(const QString& url, const QDateTime& modified)
{
    return sessionFromLines(readHeadObject(url, headBytes), readTailLines(url, tailBytes), LogFile::sessionID(url),
                            modified);
}

AgentSession CodexReader::sessionFromLines(const std::optional<QJsonObject>& head, const QList<QByteArray>& lines,
                                           const QString& sessionID, const QDateTime& modified, LineScan scan)
{
    std::optional<AgentStatus> status;
    std::optional<QString> toolName;
    const bool filter = scan == LineScan::byteFilter;
    // Walks from the newest line back, so the first match for each value wins and older ones are
    // ignored. With task_started, a function_call named "shell", then task_complete, the status is
    // finished and the tool "shell".
    for (qsizetype i = lines.size() - 1; i >= 0 && !(status && toolName); --i) {
        const QByteArray& line = lines.at(i);
        if (filter && !lineMayHideText(line)) {
            // Only a cheap sieve before the JSON parse: "function_call" also matches inside
            // "function_call_output", which the exact type comparison below then rejects. A word
            // stops counting once its value is found.
            const bool useful = (!toolName && (lineHas(line, "function_call") || lineHas(line, "custom_tool_call")))
                || (!status && (lineHas(line, "task_complete") || lineHas(line, "task_started")));
            if (!useful)
                continue;
        }
        const std::optional<QJsonObject> object = parseLogObject(line);
        if (!object)
            continue;
        const QJsonValue lineType = object->value(QLatin1String("type"));
        const QJsonObject payload = object->value(QLatin1String("payload")).toObject();
        const QJsonValue payloadType = payload.value(QLatin1String("type"));
        if (!toolName && lineType == QLatin1String("response_item")
            && (payloadType == QLatin1String("function_call") || payloadType == QLatin1String("custom_tool_call")))
            toolName = JsonFields::string(payload, QStringLiteral("name"));
        if (!status && lineType == QLatin1String("event_msg")) {
            if (payloadType == QLatin1String("task_complete"))
                status = AgentStatus::finished;
            else if (payloadType == QLatin1String("task_started"))
                status = AgentStatus::working;
        }
    }
    // A long turn can push its task_started out of the tail window, so a tail without either event
    // counts as working.
    const AgentStatus decided = status.value_or(AgentStatus::working);

    std::optional<QString> cwd;
    if (head)
        cwd = JsonFields::string(head->value(QLatin1String("payload")).toObject(), QStringLiteral("cwd"));
    // With no readable head or no cwd there may be no project, and the title falls back to the
    // agent's display name.
    const std::optional<QString> project = projectName(cwd);

    AgentSession session;
    session.id = AgentKind(AgentKind::codex).idPrefix() + sessionID;
    session.kind = AgentKind::codex;
    session.title = project.value_or(AgentKind(AgentKind::codex).displayName());
    session.project = project;
    session.detail = decided == AgentStatus::finished ? QStringLiteral("Done") : toolName.value_or(QStringLiteral("Working"));
    session.status = decided;
    session.updatedAt = modified;
    return session;
}

} // namespace pellandrine
