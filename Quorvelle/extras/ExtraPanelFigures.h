#pragma once

#include "AlarmClock.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimeZone>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

// The texts and choices of the extra widgets' settings panels, worked out from the settings and
// models they edit, so the panels only draw them. The system's zone and the user's locale unless
// given. Main thread only.
class ExtraPanelFigures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The countdown's preview for the stored date (seconds since 2001-01-01 UTC) at `now`:
    // {text: "12 days" / "In 2 h 30 min" / "Today", caption: "until New Year" / "since New Year"}.
    Q_INVOKABLE [[nodiscard]] static QVariantMap countdownPreview(const QDateTime& now, double stored,
                                                                  const QString& title);
    // The date the countdown counts to, as its field writes it in the user's locale: "1/1/2027, 12:00 AM".
    Q_INVOKABLE [[nodiscard]] static QString countdownField(const QDateTime& now, double stored);
    // The seconds since 2001-01-01 UTC of a typed date as the field writes it, in an ISO 8601 form
    // ("2026-12-24 18:00", "2026-12-24T18:00"), or as the C locale's programs write it
    // ("12/24/2026, 6:00 PM"); undefined for text that is no such date.
    Q_INVOKABLE [[nodiscard]] static QVariant countdownSeconds(const QString& text);
    // What the field says under itself when `text` is no date it takes: the forms it does take,
    // shown with the stored date; empty when it is one.
    Q_INVOKABLE [[nodiscard]] static QString countdownProblem(const QString& text, const QDateTime& now, double stored);

    // The meeting planner's cities as read from the stored list: two or three identifiers.
    Q_INVOKABLE [[nodiscard]] static QStringList meetingIds(const QString& stored);
    // The options of the city picker in row `index`: [{name, identifier}], "None" first in the third.
    Q_INVOKABLE [[nodiscard]] static QVariantList meetingOptions(const QString& stored, int index);
    // The stored text after choosing `identifier` in row `index` ("" is "None").
    Q_INVOKABLE [[nodiscard]] static QString meetingChoice(const QString& stored, int index, const QString& identifier);
    // The timeline of the stored cities at `now` (see MeetingTimeline::toMap).
    Q_INVOKABLE [[nodiscard]] static QVariantMap meetingTimeline(const QDateTime& now, const QString& stored);

    // A time of day in the short style of the user's locale ("07:30" or "7:30 AM"), in the moment's
    // own zone; and an hour and minute as the time field writes them, the same way.
    Q_INVOKABLE [[nodiscard]] static QString shortTime(const QDateTime& time);
    Q_INVOKABLE [[nodiscard]] static QString timeField(int hour, int minute);
    // Sets the alarm's time from a typed time as the field writes it, or "H:mm"; false, changing
    // nothing, for any other text.
    Q_INVOKABLE static bool setAlarmTime(quorvelle::AlarmClock* alarm, const QString& text);
    // "Off", "Snoozed to 7:39 AM" or "In 7 h 30 min", for the alarm at `now`.
    Q_INVOKABLE [[nodiscard]] static QString alarmStatus(quorvelle::AlarmClock* alarm, const QDateTime& now);
    // "Next reminder 10:45" while on, "Reminders are off" otherwise.
    Q_INVOKABLE [[nodiscard]] static QString standUpLine(bool isOn, const QDateTime& nextDue);

    // The habits panel's rows, from HabitStore.items at `now`: { id, name, detail ("○●●○●●●   3 days
    // in a row · best 5"), isDone (done on the day of `now`) }.
    Q_INVOKABLE [[nodiscard]] static QVariantList habitRows(const QVariantList& habits, const QDateTime& now);
    // The shortcuts (the probe's ready value) whose names hold the query, case and accents aside, in
    // their order: { id (the name itself), label (shortcutLabel) }.
    Q_INVOKABLE [[nodiscard]] static QVariantList shortcutRows(const QVariant& names, const QString& query);
    // A shortcut's name as it is shown: a file's name, its line breaks and invisible characters
    // shown as marks of their own (shownName), on one line.
    Q_INVOKABLE [[nodiscard]] static QString shortcutLabel(const QString& name);
    // The watched folder as its row shows it: "No folder chosen" for none (empty), or the path with
    // the home folder written "~".
    Q_INVOKABLE [[nodiscard]] static QString folderText(const QString& folder);
    // "1 item", "12 items".
    Q_INVOKABLE [[nodiscard]] static QString itemCount(qint64 count);

    // The same rules in a given locale and zone.
    [[nodiscard]] static QVariantList habitRows(const QVariantList& habits, const QDateTime& now, const QTimeZone& zone);
    [[nodiscard]] static QString folderText(const QString& folder, const QString& home);
    [[nodiscard]] static QVariantMap countdownPreview(const QDateTime& now, double stored, const QString& title,
                                                      const QTimeZone& zone);
    [[nodiscard]] static QString countdownField(const QDateTime& now, double stored, const QTimeZone& zone);
    [[nodiscard]] static std::optional<double> countdownSeconds(const QString& text, const QTimeZone& zone);
    [[nodiscard]] static QString countdownProblem(
        const QString& text, const QDateTime& now, double stored, const QTimeZone& zone);
    [[nodiscard]] static QString alarmStatus(const std::optional<QDateTime>& next, bool isSnoozed,
                                             const QDateTime& now, const QLocale& locale, const QTimeZone& zone);
    [[nodiscard]] static QString standUpLine(bool isOn, const QDateTime& nextDue, const QLocale& locale,
                                             const QTimeZone& zone);
};

} // namespace quorvelle
