#include "ExtraTileFigures.h"

#include <PellandrineCore/time/BreathingCycle.h>
#include <PellandrineCore/time/CountdownFigures.h>
#include <PellandrineCore/time/SecondsBetween.h>
#include <PellandrineCore/time/TimerText.h>

#include <algorithm>
#include <cmath>

namespace quorvelle {

QVariantMap ExtraTileFigures::breathing(const QDateTime& startedAt, const QDateTime& now)
{
    const double elapsed = startedAt.isValid() && now.isValid() ? pellandrine::secondsBetween(startedAt, now) : 0;
    const auto cycle = pellandrine::BreathingCycle::at(elapsed);
    return {
        {QStringLiteral("phaseName"), pellandrine::BreathingCycle::phaseName(cycle.phase)},
        {QStringLiteral("secondsLeft"), cycle.secondsLeft},
        {QStringLiteral("round"), cycle.round},
        {QStringLiteral("inhaled"), cycle.inhaled},
        {QStringLiteral("fraction"), cycle.fraction},
        {QStringLiteral("step"), cycle.step},
        {QStringLiteral("isFinished"), cycle.isFinished},
    };
}

double ExtraTileFigures::remaining(const QDateTime& target, const QDateTime& now)
{
    return pellandrine::CountdownFigures::remaining(target, now);
}

double ExtraTileFigures::fraction(double part, double whole)
{
    return pellandrine::CountdownFigures::fraction(part, whole);
}

double ExtraTileFigures::waitingFraction(double remaining, qint64 intervalMinutes, bool isOn)
{
    return pellandrine::CountdownFigures::waitingFraction(remaining, intervalMinutes, isOn);
}

qint64 ExtraTileFigures::secondsUp(double seconds)
{
    return pellandrine::CountdownFigures::wholeSecondsUp(seconds);
}

QString ExtraTileFigures::minutesSeconds(double seconds)
{
    return pellandrine::TimerText::minutesSeconds(seconds);
}

QString ExtraTileFigures::minutesSecondsUp(double seconds)
{
    return pellandrine::TimerText::minutesSecondsUp(seconds);
}

QString ExtraTileFigures::standUpStatus(bool isOn, bool isDue, double remaining)
{
    if (!isOn)
        return QStringLiteral("Off");
    if (isDue)
        return QStringLiteral("Now");
    return QStringLiteral("%1 min").arg(pellandrine::CountdownFigures::wholeMinutesUp(remaining));
}

QString ExtraTileFigures::countToday(qint64 count)
{
    return QStringLiteral("%1 today").arg(std::max<qint64>(0, count));
}

QString ExtraTileFigures::timerTitle(double duration)
{
    const double minutes = duration > 0 ? std::min(std::trunc(duration / 60), 9007199254740992.0) : 0;
    return QStringLiteral("Timer · %1 min").arg(qint64(minutes));
}

} // namespace quorvelle
