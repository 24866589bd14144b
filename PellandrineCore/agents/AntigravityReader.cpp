/*
 * Reads recent conversation rows from each Antigravity database and turns them into sessions. The
 * query callback copies the columns into a plain Row, and sessionFromRow derives status, title and
 * project from that and the given time alone, so the mapping can be exercised without a database.
 * Column numbers in the callback follow the order of the SELECT list.
 */
#include "AntigravityReader.h"

#include "AgentTiming.h"
#include "ProjectName.h"
#include "ReadOnlyQuery.h"

#include <PellandrineCore/system/CountText.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonParseError>

#include <limits>

namespace pellandrine {

namespace {

// The row's texts go into the session whole.
constexpr qsizetype kWholeText = std::numeric_limits<int>::max();

// Keeps a missing text apart from an empty one, which the title and status rules test separately.
std::optional<QString> textAt(const ReadOnlyQuery::Row& row, int column)
{
    const auto bytes = row.text(column, kWholeText);
    return bytes ? std::optional<QString>(QString::fromUtf8(*bytes)) : std::nullopt;
}

// The first workspace of a JSON array of strings; nothing for any other shape or an empty first.
std::optional<QString> firstWorkspace(const std::optional<QByteArray>& json)
{
    if (!json)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    if (array.isEmpty())
        return std::nullopt;
    // A single element that is not a string rejects the whole array, although only the first is
    // used: ["/a", 3] gives no workspace.
    for (const QJsonValue& element : array) {
        if (!element.isString())
            return std::nullopt;
    }
    const QString first = array.first().toString();
    return first.isEmpty() ? std::nullopt : std::optional<QString>(first);
}

} // namespace

QList<AgentSession> AntigravityReader::sessions(const AgentHome& home, const QDateTime& now) const
{
    // Whole seconds, to match the query's modified column: at 100000 the cutoff is 78400.
    const qint64 cutoff = now.toSecsSinceEpoch() - qint64(AgentTiming::lookback);
    QList<AgentSession> result;
    // The query's limit of 50 holds for each database, so the two together give at most 100
    // sessions, grouped by database and not sorted across them.
    for (const QString& database : home.antigravityDatabases()) {
        ReadOnlyQuery::run(database, query, cutoff, [&](const ReadOnlyQuery::Row& row) {
            // Without an id there would be only the bare prefix, which cannot tell sessions apart.
            if (row.isNull(0))
                return;
            Row values;
            values.conversationID = textAt(row, 0).value_or(QString());
            values.title = textAt(row, 1);
            values.status = textAt(row, 2);
            values.notFullyIdle = row.integer(3);
            values.killed = row.integer(4);
            values.stepCount = row.integer(5);
            values.workspaceURIs = row.text(6, maxWorkspaceBytes);
            values.modified = row.integer(7);
            result.append(sessionFromRow(values, now));
        });
    }
    return result;
}

AgentSession AntigravityReader::sessionFromRow(const Row& row, const QDateTime& now)
{
    const QDateTime updatedAt = QDateTime::fromSecsSinceEpoch(row.modified, Qt::UTC);

    AgentStatus status = AgentStatus::finished;
    // The order decides: a killed conversation is idle even when its other columns still say it is
    // running. With no sign of work it counts as finished.
    if (row.killed != 0)
        status = AgentStatus::idle;
    else if (row.notFullyIdle != 0)
        status = AgentStatus::working;
    else if (row.status && row.status->endsWith(QLatin1String("_RUNNING")))
        status = AgentStatus::working;
    const double age = double(now.toMSecsSinceEpoch() - updatedAt.toMSecsSinceEpoch()) / 1000.0;
    // Aging comes last so that it applies to the derived status: a running row untouched for 660
    // seconds passes the 600-second limit and becomes idle.
    status = AgentTiming::aged(status, age);

    const std::optional<QString> project = projectName(firstWorkspace(row.workspaceURIs));
    QString title = AgentKind(AgentKind::antigravity).displayName();
    // An empty title counts as missing, and then the project, if there is one, stands before the
    // tool's name.
    if (row.title && !row.title->isEmpty())
        title = *row.title;
    else if (project)
        title = *project;

    AgentSession session;
    session.id = AgentKind(AgentKind::antigravity).idPrefix() + row.conversationID;
    session.kind = AgentKind::antigravity;
    session.title = title;
    session.project = project;
    session.detail = countText(row.stepCount, u"step", u"steps");
    session.status = status;
    session.updatedAt = updatedAt;
    return session;
}

} // namespace pellandrine
