#pragma once

#include "platform/GlobalHotKeys.h"

#include <QtCore/QHash>
#include <QtCore/QList>

namespace testing_support {

// Grabs recorded in order; a test refuses combinations up front and plays presses as the desktop
// would deliver them: only to a combination that was grabbed.
class FakeGlobalHotKeys final : public quorvelle::GlobalHotKeys {
    Q_OBJECT
public:
    struct Grab {
        quint32 id;
        quorvelle::KeyCombination combination;
    };

    [[nodiscard]] std::optional<QString> grab(quint32 id, const quorvelle::KeyCombination& combination) override
    {
        attempts.append({id, combination});
        if (refused.contains(combination))
            return QStringLiteral("another program holds it");
        grabs.append({id, combination});
        return std::nullopt;
    }

    // True when a grab took the press.
    bool press(const quorvelle::KeyCombination& combination)
    {
        for (const Grab& grab : std::as_const(grabs))
            if (grab.combination == combination) {
                emit pressed(grab.id);
                return true;
            }
        return false;
    }

    QList<quorvelle::KeyCombination> refused;
    QList<Grab> attempts;
    QList<Grab> grabs;
};

} // namespace testing_support
