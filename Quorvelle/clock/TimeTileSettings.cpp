/*
 * Ties the time tiles' settings to UserDefaults, giving each its key, its default and its change
 * signal.
 */
#include "TimeTileSettings.h"

#include <cmath>

namespace quorvelle {

TimeTileSettings::TimeTileSettings(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_countdownTitle(defaults, QString::fromLatin1(countdownTitleKey), QStringLiteral("New Year"), this,
                       &TimeTileSettings::countdownTitleChanged)
    , m_countdownDate(defaults, QString::fromLatin1(countdownDateKey), 0.0, this,
                      &TimeTileSettings::countdownDateChanged)
    , m_meetingZones(defaults, QString::fromLatin1(meetingZonesKey), QString(), this,
                     &TimeTileSettings::meetingZonesChanged)
{
}

void TimeTileSettings::setCountdownDate(double seconds)
{
    // NaN and infinity become 0, the setting's default, so this setter passes no such number on to
    // the countdown.
    m_countdownDate.assign(std::isfinite(seconds) ? seconds : 0.0);
}

} // namespace quorvelle
