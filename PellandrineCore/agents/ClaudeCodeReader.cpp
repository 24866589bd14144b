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

Status statusOf(const QJsonObject& lastMessage)
{
    if (lastMessage.value(QLatin1String("type")).toString() != QLatin1String("assistant"))
        return {AgentStatus::working, QStringLiteral("Thinking")};
    const QJsonObject message = lastMessage.value(QLatin1String("message")).toObject();
    const QJsonValue stop = message.value(QLatin1String("stop_reason"));
    if (stop == QLatin1String("end_turn") || stop == QLatin1String("stop_sequence"))
        return {AgentStatus::finished, QStringLiteral("Done")};
    const QJsonValue content = message.value(QLatin1String("content"));
    if (content.isArray()) {
        const QJsonArray elements = content.toArray();
        // An array holding anything but objects is not the content we know.
        const bool allObjects =
            std::all_of(elements.begin(), elements.end(), [](const QJsonValue& element) { return element.isObject(); });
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

std::optional<AgentSession> ClaudeCodeReader::parseLog(const QString& url, const QDateTime& modified)
{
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
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (customTitle && cwd && lastMessage)
            break;
        const QByteArray& line = lines.at(i);
        if (filter && !lineMayHideText(line)) {
            const bool useful = (!customTitle && lineHas(line, "custom-title")) || (!cwd && lineHas(line, "\"cwd\""))
                || (!lastMessage && (lineHas(line, "\"user\"") || lineHas(line, "\"assistant\"")));
            if (!useful)
                continue;
        }
        const std::optional<QJsonObject> object = parseLogObject(line);
        if (!object)
            continue;
        const QJsonValue type = object->value(QLatin1String("type"));
        if (!customTitle && type == QLatin1String("custom-title"))
            customTitle = JsonFields::string(*object, QStringLiteral("customTitle"));
        if (!cwd)
            cwd = JsonFields::string(*object, QStringLiteral("cwd"));
        if (!lastMessage && (type == QLatin1String("user") || type == QLatin1String("assistant")))
            lastMessage = *object;
    }
    if (!lastMessage)
        return std::nullopt;

    const Status status = statusOf(*lastMessage);
    const std::optional<QString> project = projectName(cwd);
    AgentSession session;
    session.id = AgentKind(AgentKind::claudeCode).idPrefix() + sessionID;
    session.kind = AgentKind::claudeCode;
    session.title = customTitle ? *customTitle : project.value_or(AgentKind(AgentKind::claudeCode).displayName());
    session.project = project;
    session.detail = status.detail;
    session.status = status.status;
    session.updatedAt = modified;
    return session;
}

} // namespace pellandrine
