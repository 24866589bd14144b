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

double BarLimits::fitScale(double naturalLength) const
{
    return pellandrine::BarFit::scale(naturalLength, m_maxLength);
}

} // namespace quorvelle
