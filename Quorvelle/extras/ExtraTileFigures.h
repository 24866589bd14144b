#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The wellbeing and timer tiles' figures and texts, worked out from the models' values and the
// tick's date, so the tiles only draw them.
class ExtraTileFigures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The breathing exercise started at `startedAt`, as seen at `now`: { phaseName, secondsLeft,
    // round, inhaled, fraction, step, isFinished }. A `now` before the start reads as the start.
    Q_INVOKABLE [[nodiscard]] static QVariantMap breathing(const QDateTime& startedAt, const QDateTime& now);

    // Seconds from `now` to `target`, never below 0 (none for an invalid target).
    Q_INVOKABLE [[nodiscard]] static double remaining(const QDateTime& target, const QDateTime& now);
    // `part` of `whole`, held to 0…1.
    Q_INVOKABLE [[nodiscard]] static double fraction(double part, double whole);
    // The share of a reminder's wait that has passed; 0 while it is off.
    Q_INVOKABLE [[nodiscard]] static double waitingFraction(double remaining, qint64 intervalMinutes, bool isOn);
    // Whole seconds left, rounded up.
    Q_INVOKABLE [[nodiscard]] static qint64 secondsUp(double seconds);
    // "19:42": rounded to the nearest second.
    Q_INVOKABLE [[nodiscard]] static QString minutesSeconds(double seconds);
    // "4:59": rounded up, as a countdown that reads 0:00 only at its end.
    Q_INVOKABLE [[nodiscard]] static QString minutesSecondsUp(double seconds);
    // The stand-up tile's status: "Off", "Now", or the minutes left rounded up ("12 min").
    Q_INVOKABLE [[nodiscard]] static QString standUpStatus(bool isOn, bool isDue, double remaining);
    // "3 today"; a count below zero (a hand-edited setting) reads 0.
    Q_INVOKABLE [[nodiscard]] static QString countToday(qint64 count);
    // "Timer · 5 min": the countdown's whole minutes.
    Q_INVOKABLE [[nodiscard]] static QString timerTitle(double duration);

    // The habits tile, from HabitStore.items as of the tick's `date`: one circle per habit, { id,
    // name, mark, isDone (done on the day of `date`), help }.
    Q_INVOKABLE [[nodiscard]] static QVariantList habitCircles(const QVariantList& habits, const QDateTime& date);
    // "Habits", or "Habits · 5 days" when the best current streak is 2 or more.
    Q_INVOKABLE [[nodiscard]] static QString habitsTitle(const QVariantList& habits, const QDateTime& date);
    Q_INVOKABLE [[nodiscard]] static int habitsWidth(int count);

    // The mood tile, from MoodLog.days: the level of the day of `date`, or -1 when there is no
    // check-in (a stored level outside 0 to 4 is none).
    Q_INVOKABLE [[nodiscard]] static int moodLevel(const QVariantMap& days, const QDateTime& date);
    // The five levels: { level, face, name }.
    Q_INVOKABLE [[nodiscard]] static QVariantList moodLevels();
    // The seven days that end with the day of `date`, oldest first: { face (empty without a
    // check-in), letter (the narrow weekday), help, isToday }.
    Q_INVOKABLE [[nodiscard]] static QVariantList moodStrip(const QVariantMap& days, const QDateTime& date);

    // A bookmark's site as its icon names it: the address's host without "www." (the whole address
    // when it has no host), its letter ("?" for none) and its letter tile's colour (0 to 7).
    Q_INVOKABLE [[nodiscard]] static QString siteHost(const QUrl& url);
    Q_INVOKABLE [[nodiscard]] static QString siteLetter(const QString& host);
    Q_INVOKABLE [[nodiscard]] static int sitePaletteIndex(const QString& host);
};

} // namespace quorvelle
