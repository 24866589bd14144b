/*
 * Keeps in memory what callers ask of floating windows and edge strips, and puts nothing on a real
 * desktop. Requests land in public fields for a test to read.
 */
#include "FakeFloatingWindows.h"

namespace testing_support {

void FakeEdgeStrip::setFrame(const QRect& rect)
{
    frame = rect;
}

void FakeEdgeStrip::orderIn()
{
    orderedIn = true;
}

void FakeEdgeStrip::orderOut()
{
    orderedIn = false;
}

bool FakeEdgeStrip::isOrderedIn() const
{
    return orderedIn;
}

void FakeEdgeStrip::raise()
{
    ++raises;
}

bool FakeFloatingWindows::isAvailable() const
{
    return true;
}

void FakeFloatingWindows::prepareToShow(QWindow& window, Role role, bool activate)
{
    preparations.append({ &window, role, activate });
}

void FakeFloatingWindows::setInputRegion(QWindow& window, const QRegion& region)
{
    // Keyed by window, so a later region for the same window replaces the earlier one.
    inputRegions.insert(&window, region);
}

void FakeFloatingWindows::setDrawnRegion(QWindow& window, const QRegion& region)
{
    drawnRegions.insert(&window, region);
}

std::unique_ptr<quorvelle::EdgeStrip> FakeFloatingWindows::createEdgeStrip()
{
    auto strip = std::make_unique<FakeEdgeStrip>();
    // The caller owns the strip. The list holds a QPointer, which turns null once the strip is
    // destroyed, so check an entry before using it.
    strips.append(strip.get());
    return strip;
}

std::uint64_t FakeFloatingWindows::keyboardWindow() const
{
    return keyboardHolder;
}

void FakeFloatingWindows::giveKeyboardTo(std::uint64_t window)
{
    keyboardGivenTo.append(window);
}

} // namespace testing_support
