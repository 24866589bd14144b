/*
 * Joins a localised number and its noun; 0 and -1 take `many`.
 */
#include "CountText.h"

namespace pellandrine {

QString countText(qint64 count, QStringView one, QStringView many, const QLocale& locale)
{
    return locale.toString(count) + QLatin1Char(' ') + (count == 1 ? one : many).toString();
}

} // namespace pellandrine
