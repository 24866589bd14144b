#pragma once

#include <PellandrineCore/agents/AgentSession.h>
#include <PellandrineCore/notices/BuddyCalendar.h>
#include <PellandrineCore/notices/BuddyNotice.h>
#include <PellandrineCore/notices/BuddyPolicy.h>
#include <PellandrineCore/notices/BuddySignals.h>
#include <PellandrineCore/system/ByteCount.h>

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QStringList>
#include <QtCore/QTime>
#include <QtCore/QTimeZone>

#include <optional>
#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Moments, calendar and notices shared by the notice tests: a zone one hour east of UTC, so
// hours and days differ from UTC's, and formatters that do not depend on the machine's locale.
namespace notice_fixtures {

inline const QTimeZone zone(3600);

// A moment on 10 March 2026 (a Tuesday) in the test zone, `days` later when asked.
inline QDateTime at(int hour, int minute = 0, int second = 0, int days = 0)
{
    return QDateTime(QDate(2026, 3, 10).addDays(days), QTime(hour, minute, second), zone);
}

inline pellandrine::BuddyCalendar calendar()
{
    return pellandrine::BuddyCalendar(
        zone, [](const QDateTime& date) { return date.toTimeZone(zone).toString(QStringLiteral("HH:mm")); },
        [](const QDateTime& date) {
            return QLocale::c().toString(date.toTimeZone(zone), QStringLiteral("dddd HH:mm"));
        },
        [](qint64 bytes) { return pellandrine::ByteCount::format(bytes, QLocale::c()); });
}

// Every category, level all, no quiet hours, every agent reported.
inline pellandrine::BuddyPolicy openPolicy()
{
    pellandrine::BuddyPolicy policy;
    for (const auto category : pellandrine::allBuddyCategories)
        policy.categories.insert(category);
    policy.onlyUnfocusedAgents = false;
    return policy;
}

inline pellandrine::AgentSession session(const QString& id, pellandrine::AgentStatus status,
    std::optional<QString> project = std::nullopt, std::optional<QString> detail = std::nullopt,
    pellandrine::AgentKind kind = pellandrine::AgentKind::claudeCode)
{
    pellandrine::AgentSession s;
    s.id = id;
    s.kind = kind;
    s.title = id;
    s.project = std::move(project);
    s.detail = std::move(detail);
    s.status = status;
    s.updatedAt = at(9);
    return s;
}

inline pellandrine::BuddyNotice notice(const QString& id, pellandrine::BuddyRule rule, const QDateTime& date,
    std::optional<QString> sessionID = std::nullopt, std::optional<QDateTime> expiresAt = std::nullopt,
    const QString& title = QString())
{
    return pellandrine::BuddyNotice(id, rule, title.isEmpty() ? id : title, QStringLiteral("detail"), {},
        std::move(sessionID), date, std::move(expiresAt));
}

// A snapshot built up field by field.
struct Signals {
    pellandrine::BuddySignals value;

    Signals& agent(const pellandrine::AgentSession& s)
    {
        value.agents.append(s);
        return *this;
    }
    Signals& meeting(const QString& id, const QDateTime& start, std::optional<QUrl> url = std::nullopt)
    {
        value.meetings.append({ id, QStringLiteral("Standup ") + id, start, std::move(url) });
        return *this;
    }
    Signals& battery(int percent, bool charging = false)
    {
        value.battery = pellandrine::BuddySignals::Battery { percent, charging };
        return *this;
    }
    Signals& disk(qint64 freeBytes)
    {
        value.diskFreeBytes = freeBytes;
        return *this;
    }
    Signals& cpu(double load)
    {
        value.cpuUsage = load;
        return *this;
    }
    Signals& water(const QDateTime& due, qint64 glasses = 0)
    {
        value.waterDueAt = due;
        value.waterGlassesToday = glasses;
        return *this;
    }
    Signals& phaseEnded(pellandrine::BuddySignals::PhaseEnd phase, qint64 sessionsToday = 0)
    {
        value.phaseEnded = phase;
        value.focusSessionsToday = sessionsToday;
        return *this;
    }
    Signals& focusing()
    {
        value.isFocusRunning = true;
        return *this;
    }
    operator pellandrine::BuddySignals() const { return value; } // NOLINT: a builder hands on what it built
};

inline QStringList ids(const QList<pellandrine::BuddyNotice>& notices)
{
    QStringList out;
    for (const auto& n : notices)
        out.append(n.id());
    return out;
}

} // namespace notice_fixtures
