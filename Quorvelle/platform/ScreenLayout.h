#pragma once

#include <PellandrineCore/dock/ScreenArea.h>

#include <QtCore/QList>
#include <QtCore/QPointF>

namespace quorvelle {

// The screens and the pointer, in desktop coordinates (y down), as the placement rules need them.
class ScreenLayout {
public:
    virtual ~ScreenLayout() = default;

    // Every screen in the system's order, the primary screen first; empty with no screen at all.
    [[nodiscard]] virtual QList<pellandrine::ScreenArea> screens() const = 0;
    [[nodiscard]] virtual QPointF pointer() const = 0;
    // Whether `pointer` is right wherever the pointer is; on a Wayland session our X11 client
    // only learns of it over our own windows.
    [[nodiscard]] virtual bool knowsPointerEverywhere() const { return true; }
};

} // namespace quorvelle
