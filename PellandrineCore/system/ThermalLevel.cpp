/*
 * Maps state numbers to thermal levels, and levels to the short and longer texts shown for them.
 */
#include "ThermalLevel.h"

namespace pellandrine {

ThermalLevel ThermalLevel::fromState(int state)
{
    switch (state) {
    case 0:
        return nominal;
    case 1:
        return fair;
    case 2:
        return serious;
    case 3:
        return critical;
    // Negative numbers land here too, so an unknown state never reads as cool.
    default:
        return serious;
    }
}

QString ThermalLevel::label() const
{
    switch (m_value) {
    case nominal:
        return QStringLiteral("Normal");
    case fair:
        return QStringLiteral("Fair");
    case serious:
        return QStringLiteral("Serious");
    case critical:
        return QStringLiteral("Critical");
    }
    // Reached only by a value outside the four enumerators, which yields an empty text.
    return {};
}

QString ThermalLevel::detail() const
{
    switch (m_value) {
    case nominal:
        return QStringLiteral("Running cool");
    case fair:
        return QStringLiteral("A little warm");
    case serious:
        return QStringLiteral("Slowing down to cool");
    case critical:
        return QStringLiteral("Throttled hard");
    }
    return {};
}

} // namespace pellandrine
