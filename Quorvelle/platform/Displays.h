#pragma once

#include <PellandrineCore/profiles/DisplaySnapshot.h>

#include <QtCore/QList>
#include <QtCore/QObject>

namespace quorvelle {

// The connected screens, in the platform's order, and word of any change to them.
class Displays : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // May be empty for a moment while screens are reconfigured.
    [[nodiscard]] virtual QList<pellandrine::DisplaySnapshot> snapshots() const = 0;

signals:
    // A screen came or went, or one changed its parameters (its size, or the space panels reserve).
    void changed();
};

} // namespace quorvelle
