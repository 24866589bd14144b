/*
 * Turns conversation rows of Cursor's state database into agent sessions, keeping nothing between
 * calls. The listing computes a cutoff, runs the query and hands the two columns of each row to
 * sessionFromRow, which parses the JSON and derives status, title and detail from it. A row with
 * an unreadable column or a value that is not a JSON object is dropped alone, while a missing or
 * mistyped field only falls back to a default.
 */
#include "CursorReader.h"

#include "AgentTiming.h"
#include "LogFile.h"
#include "ProjectName.h"
#include "ReadOnlyQuery.h"

#include <PellandrineCore/store/JsonFields.h>
#include <PellandrineCore/system/CountText.h>

#include <cmath>

namespace pellandrine {

namespace {

// Milliseconds beyond this (about 275,000 years) are nonsense; they count as absent, which also
// keeps the conversion to an integer defined.
constexpr double kMaxMilliseconds = 8.64e15;

// Gives 0 for an absent, mistyped or out-of-range value, so the caller can take the larger of two
// times without asking which one exists.
double milliseconds(const QJsonObject& object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    return std::isfinite(number) && std::abs(number) <= kMaxMilliseconds ? number : 0;
}

// Integers written as plain decimals; a fraction or a value beyond exact doubles counts as absent.
qint64 count(const QJsonObject& object, const QString& key)
{
    return JsonFields::integer(object, key, nullptr).value_or(0);
}

} // namespace

QList<AgentSession> CursorReader::sessions(const AgentHome& home, const QDateTime& now) const
{
    // The lookback is in seconds and the column in milliseconds, hence the factor of 1000.
    const qint64 cutoffMs = now.toMSecsSinceEpoch() - qint64(AgentTiming::lookback * 1000);
    QList<AgentSession> result;
    ReadOnlyQuery::run(home.cursorStateDatabase(), query, cutoffMs, [&](const ReadOnlyQuery::Row& row) {
        const std::optional<QByteArray> composerID = row.text(0, maxValueBytes);
        const std::optional<QByteArray> value = row.text(1, maxValueBytes);
        if (!composerID || !value)
            return;
        if (auto session = sessionFromRow(QString::fromUtf8(*composerID), *value, now))
            result.append(std::move(*session));
    });
    return result;
}

std::optional<AgentSession> CursorReader::sessionFromRow(const QString& composerID, const QByteArray& value,
                                                         const QDateTime& now)
{
    const std::optional<QJsonObject> object = parseLogObject(value);
    if (!object)
        return std::nullopt;

    // Either time is enough, since a missing one reads as 0. With both missing the session dates
    // from 1970, and its age alone makes it idle.
    const double updatedMs = std::max(milliseconds(*object, QLatin1String("lastUpdatedAt")),
                                      milliseconds(*object, QLatin1String("conversationCheckpointLastUpdatedAt")));
    const QDateTime updatedAt = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(updatedMs)), Qt::UTC);
    // In seconds, and negative when the stored time lies ahead of `now`; such a session counts as
    // working.
    const double age = (double(now.toMSecsSinceEpoch()) - std::floor(updatedMs)) / 1000.0;

    // A blocking action wins over any age, and only a JSON true counts, not 1 or "true". The age
    // limits then apply in rising order: 29.9 seconds is working, exactly 30 no longer is.
    AgentStatus status = AgentStatus::idle;
    if (object->value(QLatin1String("hasBlockingPendingActions")) == QJsonValue(true))
        status = AgentStatus::needsInput;
    else if (age < workingFor)
        status = AgentStatus::working;
    else if (age <= AgentTiming::finishedIdleAfter)
        status = AgentStatus::finished;

    // toObject() gives an empty object for a wrong type, so a gap at any level ends in a value
    // that is not a string and therefore in no path.
    const QJsonValue fsPath = object->value(QLatin1String("workspaceIdentifier"))
                                  .toObject()
                                  .value(QLatin1String("uri"))
                                  .toObject()
                                  .value(QLatin1String("fsPath"));
    const std::optional<QString> project =
        projectName(fsPath.isString() ? std::optional<QString>(fsPath.toString()) : std::nullopt);

    const QJsonValue name = object->value(QLatin1String("name"));
    QString title = AgentKind(AgentKind::cursor).displayName();
    if (name.isString() && !name.toString().isEmpty())
        title = name.toString();
    else if (project)
        title = *project;

    std::optional<QString> detail;
    const qint64 filesChanged = count(*object, QStringLiteral("filesChangedCount"));
    if (filesChanged >= 1) {
        // With 3 files, 120 added and 8 removed lines this starts "+120 −8 · ", followed by the
        // file count; a missing line count shows as 0.
        detail = QStringLiteral("+%1 \u2212%2 \u00B7 ")
                     .arg(count(*object, QStringLiteral("totalLinesAdded")))
                     .arg(count(*object, QStringLiteral("totalLinesRemoved")))
            + countText(filesChanged, u"file", u"files");
    }

    AgentSession session;
    session.id = AgentKind(AgentKind::cursor).idPrefix() + composerID;
    session.kind = AgentKind::cursor;
    session.title = title;
    session.project = project;
    session.detail = detail;
    session.status = status;
    session.updatedAt = updatedAt;
    return session;
}

} // namespace pellandrine
