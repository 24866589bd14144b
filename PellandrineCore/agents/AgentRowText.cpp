/*
 * Formats the two texts of a session row, its subtitle and its age, from the values passed in
 * alone.
 */
#include "AgentRowText.h"

#include <QtCore/QStringList>

#include <array>

namespace pellandrine::AgentRowText {

QString subtitle(const AgentSession& session)
{
    QStringList parts{session.kind.displayName()};
    // Only presence is tested, so an empty project still adds its separator.
    if (session.project)
        parts.append(*session.project);
    if (session.detail)
        parts.append(*session.detail);
    return parts.join(QStringLiteral(" · "));
}

QString age(qint64 seconds)
{
    struct Unit {
        qint64 seconds;
        const char* suffix;
    };
    // Months and years as the calendar's averages: ages this long only come from a stale database row.
    static constexpr std::array<Unit, 6> units{{{31556952, "y"},
                                                {2629746, "mo"},
                                                {604800, "w"},
                                                {86400, "d"},
                                                {3600, "h"},
                                                {60, "m"}}};
    const qint64 age = std::max<qint64>(0, seconds);
    // The units run from largest to smallest, so the first that fits is the largest whole one.
    // Division drops the rest: 604799 seconds miss the week by one and read "6d ago", and 59 fit
    // no unit and fall through to seconds.
    for (const Unit& unit : units) {
        if (age >= unit.seconds)
            return QString::number(age / unit.seconds) + QLatin1String(unit.suffix) + QStringLiteral(" ago");
    }
    return QString::number(age) + QStringLiteral("s ago");
}

} // namespace pellandrine::AgentRowText
