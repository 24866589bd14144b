#pragma once

#include "platform/GlobalHotKeys.h"
#include "platform/KeyCombination.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <optional>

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

    [[nodiscard]] std::optional<QString> grab(quint32 id, const quorvelle::KeyCombination& combination) override;

    // True when a grab took the press.
    bool press(const quorvelle::KeyCombination& combination);

    QList<quorvelle::KeyCombination> refused;
    QList<Grab> attempts;
    QList<Grab> grabs;
};

} // namespace testing_support
