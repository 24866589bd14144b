#pragma once

#include "KeyCombination.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace quorvelle {

// Key combinations taken for the whole desktop: a press reaches us whichever application has the
// focus. A combination is held for the life of the process once grabbed.
class GlobalHotKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Takes `combination` under the number `id`, also while Num Lock or Caps Lock is on. Nothing on
    // success; otherwise why it could not be had (another program holds it, no X11 display), and
    // then a press of it never reports `id`.
    [[nodiscard]] virtual std::optional<QString> grab(quint32 id, const KeyCombination& combination) = 0;

signals:
    // The combination grabbed under `id` was pressed; holding it down reports it once.
    void pressed(quint32 id);
};

} // namespace quorvelle
