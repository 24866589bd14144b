#pragma once

#include "platform/FloatingWindows.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>

namespace testing_support {

// A strip whose entries the test makes happen.
class FakeEdgeStrip final : public quorvelle::EdgeStrip {
public:
    void setFrame(const QRect& rect) override { frame = rect; }
    void orderIn() override { orderedIn = true; }
    void orderOut() override { orderedIn = false; }
    [[nodiscard]] bool isOrderedIn() const override { return orderedIn; }
    void raise() override { ++raises; }

    void enter() { emit entered(); }

    QRect frame;
    bool orderedIn = false;
    int raises = 0;
};

// Records what the floating windows ask of the desktop.
class FakeFloatingWindows final : public quorvelle::FloatingWindows {
public:
    struct Preparation {
        QWindow* window;
        Role role;
        bool activate;
    };

    [[nodiscard]] bool isAvailable() const override { return true; }
    void prepareToShow(QWindow& window, Role role, bool activate) override
    {
        preparations.append({ &window, role, activate });
    }
    void setInputRegion(QWindow& window, const QRegion& region) override { inputRegions.insert(&window, region); }
    [[nodiscard]] std::unique_ptr<quorvelle::EdgeStrip> createEdgeStrip() override
    {
        auto strip = std::make_unique<FakeEdgeStrip>();
        strips.append(strip.get());
        return strip;
    }

    QList<Preparation> preparations;
    QHash<QWindow*, QRegion> inputRegions;
    QList<QPointer<FakeEdgeStrip>> strips;
};

} // namespace testing_support
