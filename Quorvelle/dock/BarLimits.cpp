/*
 * Holds the bar's length limit and answers sizing questions from the limit passed with each call,
 * not the stored one; BarFit does the fitting.
 */
#include "BarLimits.h"

#include <PellandrineCore/dock/BarFit.h>
#include <PellandrineCore/dock/ScreenGeometry.h>

#include <algorithm>
#include <cmath>

namespace quorvelle {

void BarLimits::setMaxLength(double length)
{
    if (m_maxLength == length)
        return;
    m_maxLength = length;
    emit maxLengthChanged();
}

int BarLimits::lines(double naturalLength, double maxLength) const
{
    return pellandrine::BarFit::lines(naturalLength, maxLength);
}

double BarLimits::fitScale(double naturalLength, double maxLength, int lines) const
{
    return pellandrine::BarFit::scale(naturalLength, maxLength, lines);
}

double BarLimits::panelLength(double length, double maxLength) const
{
    // The negated test lets a NaN limit count as no limit too. Otherwise a limit plus reserve of
    // 1000.7 caps the window at 1000.
    if (!(maxLength < noLimit))
        return length;
    // Whole points: the window's size is rounded up to them.
    return std::min(length, std::floor(maxLength + pellandrine::ScreenGeometry::barLengthReserve));
}

} // namespace quorvelle
