/*
 * Computes the values that the time tiles display, each method turning a moment into a map or list
 * that QML can read. The calculations come from the core's time classes; this code picks the zone
 * and locale, converts units and puts the texts together. Where a method has a static overload,
 * the invokable one only supplies the system's zone or the user's locale and passes on. No results
 * are kept between calls, except flipTime()'s table of which locales use a 12-hour clock.
 */
#include "TimeTileFigures.h"

#include "MeetingCities.h"
#include "time/DateText.h"
#include "time/UserLocale.h"

#include <PellandrineCore/time/BinaryClock.h>
#include <PellandrineCore/time/CompactDuration.h>
#include <PellandrineCore/time/Countdown.h>
#include <PellandrineCore/time/ISOWeek.h>
#include <PellandrineCore/time/MeetingPlanner.h>
#include <PellandrineCore/time/MoonPhase.h>
#include <PellandrineCore/time/PeriodProgress.h>
#include <PellandrineCore/time/Weekend.h>

#include <QtCore/QHash>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QTime>

#include <cmath>

namespace quorvelle {

namespace {

// Asked for at each use and not stored, unlike MeetingCities::here(), which stays as first read.
QTimeZone timeTileFiguresZone()
{
    return QTimeZone::systemTimeZone();
}

// The skeleton names only the fields wanted; DateText picks their order and punctuation for the
// locale. An invalid date gives an empty string.
QString timeTileFiguresDate(const QDateTime& date, const char* skeleton, const QLocale& locale, const QTimeZone& zone)
{
    return DateText::format(date, QString::fromLatin1(skeleton), locale, zone.id());
}

// Takes seconds since 1970 and rounds to the nearest millisecond: 1.5 becomes 1500. UTC only
// labels the moment here, since the texts are written in a zone of their own.
QDateTime timeTileFiguresMoment(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000)), QTimeZone::utc());
}

} // namespace

QVariantMap TimeTileFigures::monthProgress(const QDateTime& now) const
{
    // The calendar day depends on the zone: late evening in UTC can already be the first of the
    // next month further east. An invalid moment counts as day 1, with an empty title.
    const QDate day = now.toTimeZone(timeTileFiguresZone()).date();
    return {{QStringLiteral("title"), timeTileFiguresDate(now, "MMMM", UserLocale::time(), timeTileFiguresZone())},
            {QStringLiteral("percent"), pellandrine::PeriodProgress::monthPercent(day)},
            {QStringLiteral("days"), pellandrine::PeriodProgress::monthDayCount(day)},
            {QStringLiteral("day"), day.isValid() ? day.day() : 1}};
}

QVariantMap TimeTileFigures::periodProgress(const QDateTime& now, bool isYear) const
{
    const double fraction = pellandrine::PeriodProgress::fraction(isYear ? pellandrine::PeriodProgress::Period::year : pellandrine::PeriodProgress::Period::day,
                                                      now, timeTileFiguresZone());
    // The percentage is taken from the same fraction, so the two agree. The title is the year for
    // a day's progress as well.
    return {{QStringLiteral("fraction"), fraction},
            {QStringLiteral("percent"), pellandrine::PeriodProgress::wholePercent(fraction)},
            {QStringLiteral("title"), timeTileFiguresDate(now, "y", UserLocale::time(), timeTileFiguresZone())}};
}

QVariantMap TimeTileFigures::weekNumber(const QDateTime& now) const
{
    const QTimeZone zone = timeTileFiguresZone();
    // An ISO week belongs to one year as a whole, so the year can differ from the calendar's: 1
    // January 2027 falls in week 53 of 2026.
    const auto [week, year] = pellandrine::ISOWeek::weekAndYear(now, zone);
    QString help = QStringLiteral("Week %1").arg(week);
    // The interval ends where the next week starts, so one second is taken off to name the last
    // day: an end of 9 March 00:00 shows as 8 March. Without an interval the help stays at "Week
    // 10". The two dates are filled in by one call, so a percent sign in the first cannot be taken
    // for a place marker.
    if (const auto interval = pellandrine::ISOWeek::interval(now, zone)) {
        help += QStringLiteral(" of %1 \u00b7 %2 \u2013 %3")
                    .arg(year)
                    .arg(timeTileFiguresDate(interval->first, "MMMd", UserLocale::time(), zone),
                         timeTileFiguresDate(interval->second.addSecs(-1), "MMMd", UserLocale::time(), zone));
    }
    return {{QStringLiteral("week"), week}, {QStringLiteral("year"), year}, {QStringLiteral("help"), help}};
}

QVariantMap TimeTileFigures::countdown(const QDateTime& now, double stored) const
{
    return countdown(now, stored, UserLocale::time(), timeTileFiguresZone());
}

QVariantMap TimeTileFigures::countdown(const QDateTime& now, double stored, const QLocale& locale,
                                       const QTimeZone& zone)
{
    // The stored number is resolved to a date first, and both the remaining time and the caption
    // use that date, so they cannot disagree.
    const QDateTime target = pellandrine::Countdown::target(stored, now, zone);
    const pellandrine::Countdown left = pellandrine::Countdown::make(target, now, zone);
    QString value;
    QString unit;
    // The past is tested first, so that a date gone by gets neither a day count nor the word "In".
    // From one day on, the number and its unit are separate ("1" and "day"); below that the value
    // holds the whole text and the unit is empty.
    if (left.isPast) {
        value = left.text();
    } else if (left.days >= 1) {
        value = QString::number(left.days);
        unit = left.days == 1 ? QStringLiteral("day") : QStringLiteral("days");
    } else {
        value = QStringLiteral("In ") + left.text();
    }
    return {{QStringLiteral("value"), value},
            {QStringLiteral("unit"), unit},
            {QStringLiteral("caption"), timeTileFiguresDate(target, "EEEdMMM", locale, zone)}};
}

QVariantMap TimeTileFigures::weekend(const QDateTime& now) const
{
    const pellandrine::Weekend status = pellandrine::Weekend::status(now, timeTileFiguresZone(), 17);
    // During the weekend there is nothing to wait for, so the text is empty and the start is not
    // read. Otherwise milliseconds become seconds: 90 minutes are 5400.
    return {{QStringLiteral("isWeekend"), status.isWeekend},
            {QStringLiteral("left"), status.isWeekend ? QString() : pellandrine::compactDuration(double(now.msecsTo(status.startsAt)) / 1000)},
            {QStringLiteral("progress"), status.progress}};
}

QVariantMap TimeTileFigures::moon(const QDateTime& now) const
{
    const pellandrine::MoonPhase phase = pellandrine::MoonPhase::at(now);
    // The core counts in seconds since 1970 both ways, hence the division here and the conversion
    // of the result back to a date.
    const QDateTime nextFull = timeTileFiguresMoment(pellandrine::MoonPhase::nextFullMoon(double(now.toMSecsSinceEpoch()) / 1000));
    const QTimeZone zone = timeTileFiguresZone();
    return {{QStringLiteral("fraction"), phase.fraction},
            {QStringLiteral("name"), phase.name()},
            {QStringLiteral("percent"), qint64(std::llround(phase.illumination() * 100))},
            {QStringLiteral("nextFull"), QStringLiteral("Full ") + timeTileFiguresDate(nextFull, "MMMd", UserLocale::time(), zone)},
            {QStringLiteral("help"), QStringLiteral("Next full moon ")
                                         + timeTileFiguresDate(nextFull, "yMMMMEEEEdjm", UserLocale::time(), zone)
                                         + QStringLiteral(". Seen from the northern hemisphere.")}};
}

QVariantList TimeTileFigures::moonOutline(double fraction, double width, double height) const
{
    QVariantList points;
    // The frame starts at 0,0, so the points are in the caller's own coordinates and need no
    // shift.
    for (const QPointF& point : pellandrine::MoonPhase::litOutline(fraction, QRectF(0, 0, width, height)))
        points.append(point);
    return points;
}

QVariantMap TimeTileFigures::binaryClock(const QDateTime& now) const
{
    const auto digits = pellandrine::BinaryClock::digits(now, timeTileFiguresZone());
    QVariantList columns;
    QString text;
    for (size_t i = 0; i < digits.size(); ++i) {
        QVariantList dots;
        // Each column has its own height, so the digit and its height must be taken with the same
        // index.
        for (const bool dot : pellandrine::BinaryClock::bits(digits[i], pellandrine::BinaryClock::columnHeights[i]))
            dots.append(dot);
        // The explicit QVariant keeps the column as one nested list; appending the bare list would
        // add its dots one by one to the outer list.
        columns.append(QVariant(dots));
        // A colon goes before the third and the fifth digit: 0, 9, 0, 5, 0, 7 become "09:05:07".
        if (i == 2 || i == 4)
            text += QLatin1Char(':');
        text += QString::number(digits[i]);
    }
    return {{QStringLiteral("columns"), columns}, {QStringLiteral("text"), text}};
}

QVariantMap TimeTileFigures::flipTime(const QDateTime& now) const
{
    return flipTime(now, UserLocale::time(), timeTileFiguresZone());
}

QVariantMap TimeTileFigures::flipTime(const QDateTime& now, const QLocale& locale, const QTimeZone& zone)
{
    // The cards show the locale's hour cycle without a day period (01 to 12, or 00 to 23).
    const QTime time = now.isValid() && zone.isValid() ? now.toTimeZone(zone).time() : QTime(0, 0);
    int hour = time.hour();
    // The locale's cycle is looked up once per locale: asking ICU builds a pattern generator.
    static QHash<QString, bool> twelveHourLocales;
    // The table is shared by all calls and has no lock, so this must stay on the main thread. A
    // locale's answer is kept for the life of the process.
    auto known = twelveHourLocales.constFind(locale.name());
    if (known == twelveHourLocales.constEnd())
        known = twelveHourLocales.insert(locale.name(), DateText::usesTwelveHours(locale));
    // Hours 0 and 12 both show as 12, and 13 shows as 01.
    if (*known)
        hour = hour % 12 == 0 ? 12 : hour % 12;
    return {{QStringLiteral("hour"), QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'))},
            {QStringLiteral("minute"), QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'))}};
}

QVariantMap TimeTileFigures::meetingPlanner(const QDateTime& now, const QString& stored) const
{
    return meetingPlanner(now, stored, MeetingCities::currentZone());
}

QVariantMap TimeTileFigures::meetingPlanner(const QDateTime& now, const QString& stored, const QString& currentZone)
{
    // The list has two or three entries, which is what makes ids.first() below valid.
    const QStringList ids = MeetingCities::identifiers(stored, currentZone);
    QList<QTimeZone> zones;
    QStringList labels;
    for (const QString& id : ids) {
        zones.append(QTimeZone(id.toUtf8()));
        labels.append(MeetingCities::city(id).label);
    }
    // The same bounds as in MeetingTimeline and in the help text below, so that the tile and the
    // settings agree.
    const QList<int> shared = pellandrine::MeetingPlanner::sharedHours(zones, now, 9.0, 17.0);
    QVariantList sharedSlots;
    for (const int hour : shared)
        sharedSlots.append(hour);
    // The current hour has to be in the first city's time to match the slots. The fallback is
    // needed because the current zone reaches the list unchecked and may not be valid.
    const QTimeZone first = zones.isEmpty() || !zones.first().isValid() ? QTimeZone::systemTimeZone() : zones.first();
    return {{QStringLiteral("title"), labels.join(QStringLiteral(" \u00b7 "))},
            {QStringLiteral("headline"), pellandrine::MeetingPlanner::headline(pellandrine::MeetingPlanner::best(pellandrine::MeetingPlanner::ranges(shared)))},
            {QStringLiteral("slots"), sharedSlots},
            {QStringLiteral("now"), now.toTimeZone(first).time().hour()},
            {QStringLiteral("help"), QStringLiteral("Working hours, 9:00 to 17:00, that all the cities share. Times are in ")
                                         + MeetingCities::city(ids.first()).name + QLatin1Char('.')}};
}

} // namespace quorvelle
