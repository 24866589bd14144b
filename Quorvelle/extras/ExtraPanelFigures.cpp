/*
 * Turns stored settings and live models into the texts, rows and choices that settings panels
 * draw, and turns typed text back into values to keep. Several methods come in pairs: the short
 * form fills in the system's zone, the user's locale or the home folder, and the longer one does
 * the work. The countdown methods lean on one another: what countdownField writes,
 * countdownSeconds reads with the same skeleton, and countdownProblem uses both to test a text and
 * to show an example. Nothing is remembered between calls, and setAlarmTime is the one method that
 * changes an object it is given.
 */
#include "ExtraPanelFigures.h"

#include "AlarmClock.h"
#include "clock/MeetingCities.h"
#include "clock/MeetingTimeline.h"
#include "time/DateText.h"
#include "time/TimeOfDay.h"
#include "time/UserLocale.h"
#include "tools/ToolPanelFigures.h"

#include <PellandrineCore/extras/HabitRow.h>
#include <PellandrineCore/extras/ShortcutSearch.h>
#include <PellandrineCore/store/PathName.h>
#include <PellandrineCore/system/CountText.h>
#include <PellandrineCore/time/Countdown.h>
#include <PellandrineCore/time/DayKey.h>

#include <QtCore/QDir>
#include <QtCore/QSet>


#include <cmath>

namespace quorvelle {

namespace {

// 2001-01-01 00:00:00 UTC, where the countdown's stored seconds count from.
const QDateTime& extraPanelFiguresReference()
{
    // Built once, at the first call. It is fixed in UTC so that secsTo gives the same count
    // whatever zone the other moment carries: 2001-01-02 00:00 UTC gives 86400.
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return reference;
}

// The countdown's date as the locale writes a short date with hours and minutes ("1/1/2027, 12:00 AM",
// "1.1.2027, 00:00").
const QString extraPanelFiguresDateSkeleton = QStringLiteral("yMdjm");

} // namespace

QVariantMap ExtraPanelFigures::countdownPreview(const QDateTime& now, double stored, const QString& title)
{
    return countdownPreview(now, stored, title, QTimeZone::systemTimeZone());
}

QVariantMap ExtraPanelFigures::countdownPreview(const QDateTime& now, double stored, const QString& title,
                                                const QTimeZone& zone)
{
    // The stored seconds are first resolved to a moment, and the countdown is then made from that
    // moment. Both steps need the same `now` and zone, or the text and the since/until caption
    // could disagree.
    const QDateTime target = pellandrine::Countdown::target(stored, now, zone);
    const pellandrine::Countdown countdown = pellandrine::Countdown::make(target, now, zone);
    return {{QStringLiteral("text"), countdown.previewText()},
            {QStringLiteral("caption"), (countdown.isPast ? QStringLiteral("since ") : QStringLiteral("until ")) + title}};
}

QString ExtraPanelFigures::countdownField(const QDateTime& now, double stored)
{
    return countdownField(now, stored, QTimeZone::systemTimeZone());
}

QString ExtraPanelFigures::countdownField(const QDateTime& now, double stored, const QTimeZone& zone)
{
    return DateText::format(pellandrine::Countdown::target(stored, now, zone), extraPanelFiguresDateSkeleton, UserLocale::time(),
                            zone.id());
}

QVariant ExtraPanelFigures::countdownSeconds(const QString& text)
{
    const std::optional<double> seconds = countdownSeconds(text, QTimeZone::systemTimeZone());
    // An empty optional becomes an invalid QVariant, which QML sees as undefined. The test is on
    // the optional, not the number, so 0 (the reference moment itself) still comes back as a
    // number.
    return seconds ? QVariant(*seconds) : QVariant();
}

std::optional<double> ExtraPanelFigures::countdownSeconds(const QString& text, const QTimeZone& zone)
{
    // A field of a few characters; anything long is no date and is not looked at.
    if (text.size() > 40)
        return std::nullopt;
    // The user's locale first; then the forms a date is commonly copied in, whatever the locale:
    // ISO 8601, and the C locale's (American English), which programs write by default.
    for (const QLocale& locale : { UserLocale::time(), QLocale(QLocale::English, QLocale::UnitedStates) }) {
        if (const auto moment = DateText::parse(text, extraPanelFiguresDateSkeleton, locale, zone.id()))
            return double(extraPanelFiguresReference().secsTo(*moment));
    }
    // These forms are tried only after both locales have failed. QDateTime::fromString must match
    // a form in full, so the ones with seconds need entries of their own, and the text is trimmed
    // first.
    for (const QString& form : { QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-ddTHH:mm"),
             QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss") }) {
        // Parsed without a zone, so only the date and time fields of the result are of use. They
        // are put together again below in the zone asked for: "2026-12-24 18:00" means 18:00 on
        // that zone's clock.
        const QDateTime local = QDateTime::fromString(text.trimmed(), form);
        if (!local.isValid())
            continue;
        const QDateTime moment(local.date(), local.time(), zone);
        // The text did match a form, so a moment that is invalid in this zone ends the search
        // instead of falling through to the next form.
        if (!moment.isValid())
            return std::nullopt;
        return double(extraPanelFiguresReference().secsTo(moment));
    }
    return std::nullopt;
}

QString ExtraPanelFigures::countdownProblem(const QString& text, const QDateTime& now, double stored)
{
    return countdownProblem(text, now, stored, QTimeZone::systemTimeZone());
}

QString ExtraPanelFigures::countdownProblem(
    const QString& text, const QDateTime& now, double stored, const QTimeZone& zone)
{
    // Runs the same parser that reads the field, so the message appears exactly when
    // countdownSeconds finds no date.
    if (countdownSeconds(text, zone))
        return {};
    const QDateTime target = pellandrine::Countdown::target(stored, now, zone);
    // Converted to the zone the parser will assume, so that typing the suggested text back gives
    // the same date and minute.
    const QString iso = target.toTimeZone(zone).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // The two-argument arg() fills both places in one pass, so a percent sign in the first text
    // could not be taken for a place marker.
    return QStringLiteral("Not a date. Type it as %1 or %2.").arg(countdownField(now, stored, zone), iso);
}

QStringList ExtraPanelFigures::meetingIds(const QString& stored)
{
    return MeetingCities::identifiers(stored);
}

QVariantList ExtraPanelFigures::meetingOptions(const QString& stored, int index)
{
    // Works on the list as MeetingCities reads it, not on the raw text, so that `index` means the
    // same row here as in meetingIds and meetingChoice.
    const QStringList ids = MeetingCities::identifiers(stored);
    QVariantList options;
    const auto option = [](const QString& name, const QString& identifier) {
        return QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("identifier"), identifier}};
    };
    // Rows count from 0, so 2 is the third city, the one that may be left out. Its empty
    // identifier is what meetingChoice receives for "None".
    if (index == 2)
        options.append(option(QStringLiteral("None"), QString()));
    bool listed = false;
    // value() gives an empty string when the row has no city, for example row 2 with two cities
    // stored, so no bounds check is needed.
    const QString current = ids.value(index);
    for (const MeetingCities::City& city : MeetingCities::all()) {
        options.append(option(city.name, city.identifier));
        listed = listed || city.identifier == current;
    }
    // A stored identifier that is not among the known cities gets an option under its own
    // identifier. Without it the picker would have no entry for the current choice.
    if (!current.isEmpty() && !listed)
        options.append(option(current, current));
    return options;
}

QString ExtraPanelFigures::meetingChoice(const QString& stored, int index, const QString& identifier)
{
    // The list as shown (defaults included) is what a choice changes and writes back.
    return MeetingCities::choose(MeetingCities::identifiers(stored), index, identifier).join(QLatin1Char(','));
}

QVariantMap ExtraPanelFigures::meetingTimeline(const QDateTime& now, const QString& stored)
{
    return MeetingTimeline::make(MeetingCities::identifiers(stored), now).toMap();
}

QString ExtraPanelFigures::shortTime(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    return TimeOfDay::shortTime(time, UserLocale::time(), time.timeZone());
}

QString ExtraPanelFigures::timeField(int hour, int minute)
{
    // QTime is invalid outside 0 to 23 hours and 0 to 59 minutes, so 24:00 gives an empty text.
    const QTime time(hour, minute);
    if (!time.isValid())
        return {};
    // The day does not matter in UTC: every hour of it exists once.
    return TimeOfDay::shortTime(QDateTime(QDate(2001, 1, 1), time, QTimeZone::utc()), UserLocale::time(), QTimeZone::utc());
}

bool ExtraPanelFigures::setAlarmTime(AlarmClock* alarm, const QString& text)
{
    if (!alarm)
        return false;
    // Parsed before the alarm is touched, so a text that is no time leaves it as it was.
    const std::optional<QTime> time = TimeOfDay::parseShortTime(text, UserLocale::time());
    if (!time)
        return false;
    // Only the time of day is replaced in this local copy; the date stays, and the alarm changes
    // when the copy is handed back through setTime.
    QDateTime date = alarm->time();
    date.setTime(*time);
    alarm->setTime(date);
    return true;
}

QString ExtraPanelFigures::alarmStatus(AlarmClock* alarm, const QDateTime& now)
{
    if (!alarm)
        return QStringLiteral("Off");
    // snoozedUntil only decides the wording; the time shown is the one nextFire gives.
    return alarmStatus(alarm->nextFire(now), alarm->snoozedUntil().has_value(), now, UserLocale::time(),
                       QTimeZone::systemTimeZone());
}

QString ExtraPanelFigures::alarmStatus(const std::optional<QDateTime>& next, bool isSnoozed, const QDateTime& now,
                                       const QLocale& locale, const QTimeZone& zone)
{
    // Checked before the snooze, so without a valid next moment the answer is "Off" even when
    // isSnoozed is true.
    if (!next || !next->isValid())
        return QStringLiteral("Off");
    if (isSnoozed)
        return QStringLiteral("Snoozed to ") + TimeOfDay::shortTime(*next, locale, zone);
    return QStringLiteral("In ") + pellandrine::Countdown::make(*next, now, zone).text();
}

QString ExtraPanelFigures::standUpLine(bool isOn, const QDateTime& nextDue)
{
    return standUpLine(isOn, nextDue, UserLocale::time(), QTimeZone::systemTimeZone());
}

QString ExtraPanelFigures::standUpLine(bool isOn, const QDateTime& nextDue, const QLocale& locale,
                                       const QTimeZone& zone)
{
    if (!isOn)
        return QStringLiteral("Reminders are off");
    // Reminders that are on but have no valid due time get the label without a time.
    if (!nextDue.isValid())
        return QStringLiteral("Next reminder");
    return QStringLiteral("Next reminder ") + TimeOfDay::shortTime(nextDue, locale, zone);
}

QVariantList ExtraPanelFigures::habitRows(const QVariantList& habits, const QDateTime& now)
{
    return habitRows(habits, now, QTimeZone::systemTimeZone());
}

QVariantList ExtraPanelFigures::habitRows(const QVariantList& habits, const QDateTime& now, const QTimeZone& zone)
{
    // The day is taken in `zone`: 23:30 UTC on 1 March is already 2 March in Tokyo, and isDone
    // then looks for that day's key. HabitRow::detail gets the same `now` and zone so both speak
    // of the same day.
    const QString today = pellandrine::dayKey(now, zone);
    QVariantList rows;
    rows.reserve(habits.size());
    for (const QVariant& entry : habits) {
        const QVariantMap habit = entry.toMap();
        const QStringList keys = habit.value(QStringLiteral("days")).toStringList();
        // Listing a day twice makes no difference in a set.
        const QSet<QString> days(keys.begin(), keys.end());
        rows.append(QVariantMap{{QStringLiteral("id"), habit.value(QStringLiteral("id"))},
                                {QStringLiteral("name"), habit.value(QStringLiteral("name"))},
                                {QStringLiteral("detail"), pellandrine::HabitRow::detail(days, now, zone)},
                                {QStringLiteral("isDone"), days.contains(today)}});
    }
    return rows;
}

QVariantList ExtraPanelFigures::shortcutRows(const QVariant& names, const QString& query)
{
    QVariantList rows;
    // The id stays the exact name because the label may differ from it, so anything that acts on a
    // shortcut must use the id. A `names` value that is no list of strings gives no rows.
    for (const QString& name : pellandrine::ShortcutSearch::filter(names.toStringList(), query))
        rows.append(QVariantMap{{QStringLiteral("id"), name}, {QStringLiteral("label"), shortcutLabel(name)}});
    return rows;
}

QString ExtraPanelFigures::shortcutLabel(const QString& name)
{
    return pellandrine::shownName(name);
}

QString ExtraPanelFigures::folderText(const QString& folder)
{
    return folderText(folder, QDir::homePath());
}

QString ExtraPanelFigures::folderText(const QString& folder, const QString& home)
{
    // An empty folder is passed on as an invalid QVariant, not as an empty string, to stand for no
    // choice.
    return ToolPanelFigures::gitFolder(folder.isEmpty() ? QVariant() : QVariant(folder), home);
}

QString ExtraPanelFigures::itemCount(qint64 count)
{
    return pellandrine::countText(count, u"item", u"items", UserLocale::numbers());
}

} // namespace quorvelle
