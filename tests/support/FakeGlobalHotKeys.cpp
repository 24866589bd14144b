/*
 * Plays the desktop's hot key grabs: a grab is refused or recorded, and a press emits the id of
 * the first recorded match.
 */
#include "FakeGlobalHotKeys.h"

#include <utility>

namespace testing_support {

std::optional<QString> FakeGlobalHotKeys::grab(quint32 id, const quorvelle::KeyCombination& combination)
{
    // Noted before the refusal check, so `attempts` includes refused grabs while `grabs` does not.
    attempts.append({id, combination});
    if (refused.contains(combination))
        return QStringLiteral("another program holds it");
    grabs.append({id, combination});
    return std::nullopt;
}

bool FakeGlobalHotKeys::press(const quorvelle::KeyCombination& combination)
{
    for (const Grab& grab : std::as_const(grabs))
        if (grab.combination == combination) {
            emit pressed(grab.id);
            return true;
        }
    return false;
}

} // namespace testing_support
