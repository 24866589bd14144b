/*
 * Looks a sound name up in a fixed table by exact, case-sensitive comparison: "Purr" gives
 * "message", while "purr" matches no entry and gives an empty string.
 */
#include "SystemSound.h"

#include <iterator>

namespace quorvelle {

QString SystemSound::eventFor(const QString& soundName)
{
    struct Entry {
        const char16_t* name;
        const char16_t* event;
    };
    static constexpr Entry table[] = {
        {u"Glass", u"complete"},
        {u"Purr", u"message"},
        {u"Tink", u"bell"},
    };
    for (const Entry& entry : table) {
        if (soundName == QStringView(entry.name))
            return QString::fromUtf16(entry.event);
    }
    return {};
}

} // namespace quorvelle
