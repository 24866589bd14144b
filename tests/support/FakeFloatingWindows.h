#pragma once

#include "platform/EdgeStrip.h"
#include "platform/FloatingWindows.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtGui/QRegion>

#include <memory>

class QWindow;

namespace testing_support {

// A strip whose entries the test makes happen.
class FakeEdgeStrip final : public quorvelle::EdgeStrip {
public:
    void setFrame(const QRect& rect) override;
    void orderIn() override;
    void orderOut() override;
    [[nodiscard]] bool isOrderedIn() const override;
    void raise() override;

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

    [[nodiscard]] bool isAvailable() const override;
    void prepareToShow(QWindow& window, Role role, bool activate) override;
    void setInputRegion(QWindow& window, const QRegion& region) override;
    void setDrawnRegion(QWindow& window, const QRegion& region) override;
    [[nodiscard]] bool composited() const override { return compositing; }
    [[nodiscard]] std::unique_ptr<quorvelle::EdgeStrip> createEdgeStrip() override;
    [[nodiscard]] std::uint64_t keyboardWindow() const override;
    void giveKeyboardTo(std::uint64_t window) override;

    // Whether a compositing manager runs, as the test sets it; tell onCompositedChanged after a change.
    bool compositing = true;
    QList<Preparation> preparations;
    QHash<QWindow*, QRegion> inputRegions;
    QHash<QWindow*, QRegion> drawnRegions;
    QList<QPointer<FakeEdgeStrip>> strips;
    // The window another program has the keyboard in, as keyboardWindow() tells it.
    std::uint64_t keyboardHolder = 0;
    // Each window the keyboard was handed back to.
    QList<std::uint64_t> keyboardGivenTo;
};

} // namespace testing_support
