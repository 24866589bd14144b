/*
 * Builds an event's id from its name and start, so repeats that share an identifier but start at
 * different times stay distinct.
 */
#include "CalendarEvent.h"

#include <PellandrineCore/time/EpochSecondsText.h>

namespace quorvelle {

QString CalendarEvent::makeID(const QString& identifier, const std::optional<QString>& title, const QDateTime& start)
{
    const QString name = !identifier.isEmpty() ? identifier : title.value_or(QString());
    return name + QLatin1Char('@') + pellandrine::epochSecondsText(start);
}

} // namespace quorvelle
