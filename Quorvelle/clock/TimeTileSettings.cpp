#include "TimeTileSettings.h"

#include "platform/UserDefaults.h"

#include <cmath>

namespace quorvelle {

TimeTileSettings::TimeTileSettings(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(countdownTitleKey))
            emit countdownTitleChanged();
        else if (key == QLatin1String(countdownDateKey))
            emit countdownDateChanged();
        else if (key == QLatin1String(meetingZonesKey))
            emit meetingZonesChanged();
    });
}

QString TimeTileSettings::countdownTitle() const
{
    return m_defaults.string(QString::fromLatin1(countdownTitleKey), QStringLiteral("New Year"));
}

double TimeTileSettings::countdownDate() const
{
    return m_defaults.doubleValue(QString::fromLatin1(countdownDateKey), 0);
}

QString TimeTileSettings::meetingZones() const
{
    return m_defaults.string(QString::fromLatin1(meetingZonesKey));
}

void TimeTileSettings::setCountdownTitle(const QString& title)
{
    m_defaults.setString(QString::fromLatin1(countdownTitleKey), title);
}

void TimeTileSettings::setCountdownDate(double seconds)
{
    m_defaults.setDouble(QString::fromLatin1(countdownDateKey), std::isfinite(seconds) ? seconds : 0.0);
}

void TimeTileSettings::setMeetingZones(const QString& zones)
{
    m_defaults.setString(QString::fromLatin1(meetingZonesKey), zones);
}

} // namespace quorvelle
