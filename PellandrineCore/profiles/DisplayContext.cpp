/*
 * Reduces the connected displays to the context a profile can be tied to, and converts that
 * context to and from its stored name.
 */
#include "DisplayContext.h"

#include <algorithm>

namespace pellandrine {

QString rawValue(DisplayContext context)
{
    switch (context) {
    case DisplayContext::builtinOnly: return QStringLiteral("builtinOnly");
    case DisplayContext::external: return QStringLiteral("external");
    }
    return {};
}

std::optional<DisplayContext> displayContextFromRawValue(const QString& raw)
{
    // A new context must join this list too, or its name would not be recognised.
    for (const auto context : {DisplayContext::builtinOnly, DisplayContext::external})
        if (raw == rawValue(context))
            return context;
    return std::nullopt;
}

DisplayContext displayContextFor(const QList<DisplaySnapshot>& displays)
{
    // any_of is false for an empty list, which therefore gives builtinOnly.
    const bool anyExternal
        = std::any_of(displays.begin(), displays.end(), [](const DisplaySnapshot& d) { return !d.isBuiltin; });
    return anyExternal ? DisplayContext::external : DisplayContext::builtinOnly;
}

} // namespace pellandrine
