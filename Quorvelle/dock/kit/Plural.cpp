#include "Plural.h"

#include "time/UserLocale.h"

#include <PellandrineCore/system/CountText.h>

#include <cmath>

namespace quorvelle {

QString Plural::count(double count, const QString& one, const QString& many)
{
    // QML hands every number over as a double; a count that is not a whole number is nothing to show.
    if (!std::isfinite(count) || std::abs(count) > 9e15)
        return {};
    return pellandrine::countText(qint64(std::llround(count)), one, many, UserLocale::numbers());
}

} // namespace quorvelle
