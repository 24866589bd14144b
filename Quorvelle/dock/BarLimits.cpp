#include "BarLimits.h"

#include <PellandrineCore/dock/BarFit.h>

namespace quorvelle {

void BarLimits::setMaxLength(double length)
{
    if (m_maxLength == length)
        return;
    m_maxLength = length;
    emit maxLengthChanged();
}

double BarLimits::fitScale(double naturalLength, double maxLength) const
{
    return pellandrine::BarFit::scale(naturalLength, maxLength);
}

double BarLimits::drawnLength(double naturalLength, double maxLength) const
{
    return pellandrine::BarFit::drawnLength(naturalLength, maxLength);
}

} // namespace quorvelle
