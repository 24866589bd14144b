#include "SuperKeyName.h"

#include <cstring>

namespace quorvelle {

QString SuperKeyName::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (context && sourceText && std::strcmp(context, "QShortcut") == 0 && std::strcmp(sourceText, "Meta") == 0)
        return QStringLiteral("Super");
    // Anything else is left to the next translator, or to the text as written.
    return {};
}

} // namespace quorvelle
