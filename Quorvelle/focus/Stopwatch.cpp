/*
 * Counts time as finished stretches plus one running stretch, and a valid start date is the only
 * sign that the stopwatch runs. toggle() and reset() work through the two setters, which signal
 * only on a change.
 */
#include "Stopwatch.h"

#include "platform/Clock.h"

#include <algorithm>

namespace quorvelle {

Stopwatch::Stopwatch(const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
}

void Stopwatch::setStartedAt(const QDateTime& date)
{
    if (m_startedAt == date && m_startedAt.isValid() == date.isValid())
        return;
    m_startedAt = date;
    emit startedAtChanged();
}

void Stopwatch::setAccumulated(double seconds)
{
    if (m_accumulated == seconds)
        return;
    m_accumulated = seconds;
    emit accumulatedChanged();
}

double Stopwatch::stretchUntil(const QDateTime& date) const
{
    if (!m_startedAt.isValid())
        return 0;
    return std::max(0.0, double(m_startedAt.msecsTo(date)) / 1000.0);
}

double Stopwatch::elapsed(const QDateTime& date) const
{
    return m_accumulated + stretchUntil(date);
}

void Stopwatch::toggle()
{
    if (isRunning()) {
        // The stretch is added before the start is cleared, because stretchUntil() gives 0 without
        // a valid start: 5 s plus a 2.5 s stretch leaves 7.5.
        setAccumulated(m_accumulated + stretchUntil(m_clock.now()));
        setStartedAt(QDateTime());
        return;
    }
    setStartedAt(m_clock.now());
}

void Stopwatch::reset()
{
    setStartedAt(QDateTime());
    setAccumulated(0);
}

} // namespace quorvelle
