#pragma once

#include "EdgeStrip.h"

namespace quorvelle {

// The strip where the display server offers no input-only windows: it keeps its state and never
// reports an entry.
class InertEdgeStrip final : public EdgeStrip {
    Q_OBJECT
public:
    using EdgeStrip::EdgeStrip;

    void setFrame(const QRect&) override { }
    void orderIn() override { m_orderedIn = true; }
    void orderOut() override { m_orderedIn = false; }
    [[nodiscard]] bool isOrderedIn() const override { return m_orderedIn; }
    void raise() override { }

private:
    bool m_orderedIn = false;
};

} // namespace quorvelle
