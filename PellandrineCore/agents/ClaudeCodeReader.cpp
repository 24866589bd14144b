/*
 * Derives sessions from the tails of Claude Code's line-by-line JSON logs. sessions lists the
 * recent logs itself, while changedSessions hands the folders and their changes to the shared
 * cache; both give the cache parseLog as the function that turns one file into a session. parseLog
 * reads the tail, sessionFromLines searches it from the end for the title, working folder and last
 * turn line, and statusOf turns that line into a status and detail.
 */
#include "ClaudeCodeReader.h"

#include "AgentTiming.h"
#include "ProjectName.h"

#include <PellandrineCore/store/JsonFields.h>

#include <QtCore/QJsonArray>

#include <algorithm>

namespace pellandrine {

namespace {

struct Status {
    AgentStatus status;
    QString detail;
};

// What a user line says when the user stopped the turn: on its own, or while a tool was running.
bool isInterruption(const QJsonObject& line)
{
    static const QString kInterrupted = QStringLiteral("[Request interrupted by user]");
    static const QString kInterruptedInTool = QStringLiteral("[Request interrupted by user for tool use]");
    const auto isMarker = [](const QJsonValue& text) { return text == kInterrupted || text == kInterruptedInTool; };
    // The content is either one string or an array of blocks. A missing key yields an empty value
    // at every step, so an odd line ends as no interruption instead of an error.
    const QJsonValue content = line.value(QLatin1String("message")).toObject().value(QLatin1String("content"));
    if (content.isString())
        return isMarker(content);
    const QJsonArray elements = content.toArray();
    return std::any_of(elements.begin(), elements.end(), [&](const QJsonValue& element) {
        const QJsonObject block = element.toObject();
        return block.value(QLatin1String("type")) == QLatin1String("text") && isMarker(block.value(QLatin1String("text")));
    });
}

// Whether a line is one of those that tell a turn's state: a conversation line, or a system line
// that closes a turn. Current versions of Claude Code leave "stop_reason" null on every assistant
// line, the turn's last one too, and mark the end with such a system line instead.
bool isTurnLine(const QJsonValue& type, const QJsonObject& line)
{
    if (type == QLatin1String("user") || type == QLatin1String("assistant"))
        return true;
    if (type != QLatin1String("system"))
        return false;
    const QJsonValue subtype = line.value(QLatin1String("subtype"));
    return subtype == QLatin1String("stop_hook_summary") || subtype == QLatin1String("turn_duration");
}

Status statusOf(const QJsonObject& lastMessage)
{
    static const Status kDone{AgentStatus::finished, QStringLiteral("Done")};
    const QJsonValue type = lastMessage.value(QLatin1String("type"));
    // Only system lines that close a turn pass isTurnLine, so the subtype need not be tested
    // again.
    if (type == QLatin1String("system"))
        return kDone;
    // This leaves the user lines: unless the user stopped the turn, Claude has yet to answer.
    if (type != QLatin1String("assistant"))
        return isInterruption(lastMessage) ? kDone : Status{AgentStatus::working, QStringLiteral("Thinking")};
    const QJsonObject message = lastMessage.value(QLatin1String("message")).toObject();
    const QJsonValue stop = message.value(QLatin1String("stop_reason"));
    // Any other stop reason, null included, falls through to the content, which then names the
    // activity.
    if (stop == QLatin1String("end_turn") || stop == QLatin1String("stop_sequence"))
        return kDone;
    const QJsonValue content = message.value(QLatin1String("content"));
    if (content.isArray()) {
        const QJsonArray elements = content.toArray();
        // An array holding anything but objects is not the content we know.
        const bool allObjects =
            std::all_of(elements.begin(), elements.end(), [](const QJsonValue& element) { return element.isObject(); });
        // Runs backwards to name the latest tool: a text block followed by calls to Read and Bash
        // gives "Bash". If any element is not an object, the loop is skipped and the detail is
        // "Working".
        for (qsizetype i = elements.size() - 1; allObjects && i >= 0; --i) {
            const QJsonObject element = elements.at(i).toObject();
            if (element.value(QLatin1String("type")) == QLatin1String("tool_use"))
                return {AgentStatus::working, JsonFields::string(element, QStringLiteral("name")).value_or(QStringLiteral("Working"))};
        }
    }
    return {AgentStatus::working, QStringLiteral("Working")};
}

} // namespace

ClaudeCodeReader::ClaudeCodeReader(std::shared_ptr<SessionCache> sessionCache)
    : cache(std::move(sessionCache))
{
}

QList<AgentSession> ClaudeCodeReader::sessions(const AgentHome& home, const QDateTime& now) const
{
    if (!cache)
        return {};
    const QDateTime cutoff = now.addMSecs(-qint64(AgentTiming::lookback * 1000));
    QList<LogFile> logs;
    for (const QString& projects : distinctFolders(home.claudeProjectFolders()))
        logs.append(recentLogFilesInSubfolders(projects, cutoff));
    return cache->sessions(logs, now, &ClaudeCodeReader::parseLog);
}

std::optional<QList<AgentSession>> ClaudeCodeReader::changedSessions(const AgentHome& home, const QDateTime& now,
                                                                  const FolderChanges& changes) const
{
    // An empty list, not nullopt, since nullopt would tell the caller that the previous answer
    // still holds.
    if (!cache)
        return QList<AgentSession>();
    return cache->changedSessions(distinctFolders(home.claudeProjectFolders()), LogFolderTree::Shape::projectFolders, now,
                                  changes, &ClaudeCodeReader::parseLog);
}

QStringList ClaudeCodeReader::watchedFolders() const
{
    return cache ? cache->watchedFolders() : QStringList();
}

std::optional<AgentSession> ClaudeCodeReader::parseLog(const QString& url, const QDateTime& modified)
{
    // Only the end of the log is read, so a title or working folder recorded solely before the
    // tail is not found.
    const QList<QByteArray> lines = readTailLines(url, tailBytes);
    if (lines.isEmpty())
        return std::nullopt;
    return sessionFromLines(lines, LogFile::sessionID(url), modified);
}

std::optional<AgentSession> ClaudeCodeReader::sessionFromLines(const QList<QByteArray>& lines,
                                                               const QString& sessionID, const QDateTime& modified,
                                                               LineScan scan)
{
    std::optional<QString> customTitle;
    std::optional<QString> cwd;
    std::optional<QJsonObject> lastMessage;
    const bool filter = scan == LineScan::byteFilter;
    // Lines are appended in time order, so going backwards makes the first hit the latest value,
    // and the search can stop as soon as all three are found.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (customTitle && cwd && lastMessage)
            break;
        const QByteArray& line = lines.at(i);
        // The filter only saves JSON parsing. A line that lineMayHideText flags skips it and is
        // parsed, since a plain byte search could miss the text in it.
        if (filter && !lineMayHideText(line)) {
            // Each search counts only while its value is still wanted. A match may be mere message
            // text, so the type is checked again after parsing.
            const bool useful = (!customTitle && lineHas(line, "custom-title")) || (!cwd && lineHas(line, "\"cwd\""))
                || (!lastMessage
                    && (lineHas(line, "\"user\"") || lineHas(line, "\"assistant\"") || lineHas(line, "\"system\"")));
            if (!useful)
                continue;
        }
        const std::optional<QJsonObject> object = parseLogObject(line);
        if (!object)
            continue;
        const QJsonValue type = object->value(QLatin1String("type"));
        if (!customTitle && type == QLatin1String("custom-title"))
            customTitle = JsonFields::string(*object, QStringLiteral("customTitle"));
        // Any parsed line may supply the folder, not just a turn line. If the field gives no
        // string, cwd stays unset and an older line is tried.
        if (!cwd)
            cwd = JsonFields::string(*object, QStringLiteral("cwd"));
        if (!lastMessage && isTurnLine(type, *object))
            lastMessage = *object;
    }
    // A title or folder alone does not make a session, because there is no turn to take a status
    // from.
    if (!lastMessage)
        return std::nullopt;

    const Status status = statusOf(*lastMessage);
    const std::optional<QString> project = projectName(cwd);
    AgentSession session;
    session.id = AgentKind(AgentKind::claudeCode).idPrefix() + sessionID;
    session.kind = AgentKind::claudeCode;
    // A custom title wins even when empty; without one the project's name is used, then the
    // tool's.
    session.title = customTitle ? *customTitle : project.value_or(AgentKind(AgentKind::claudeCode).displayName());
    session.project = project;
    session.detail = status.detail;
    // This is the status the log states, not yet aged by the time since modified.
    session.status = status.status;
    session.updatedAt = modified;
    return session;
}

} // namespace pellandrine
