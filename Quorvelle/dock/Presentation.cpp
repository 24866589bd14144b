#include "Presentation.h"

#include "platform/Scheduler.h"

namespace quorvelle {

using std::chrono::milliseconds;

Presentation::Presentation(Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
{
}

void Presentation::present(PresentedWindow& window, bool makeKey)
{
    const int generation = ++m_generation;
    setOnScreen(true);
    if (!window.fades() && !m_isShown) {
        // Nothing would blend an entrance with the desktop: the content is in its entered state
        // before the window shows, and its first frame is the open panel.
        setPeeking(false);
        setShown(true);
        window.orderFront(makeKey);
        scheduleContentStep(generation);
        return;
    }
    window.orderFront(makeKey);
    if (m_isShown) {
        // A newer request cancels an older one's pending content step, so this one must bring the
        // content in itself, or the panel would stay open with its content hidden.
        if (!m_isContentShown)
            scheduleContentStep(generation);
        return;
    }
    m_scheduler.after(milliseconds(0), this, [this, generation] {
        // A dismiss (or peek) issued before this step ran has the last word: without this test the
        // panel would turn shown again while its window is ordered out.
        if (m_generation != generation)
            return;
        setPeeking(false);
        setShown(true);
        scheduleContentStep(generation);
    });
}

void Presentation::scheduleContentStep(int generation)
{
    m_scheduler.after(contentDelay, this, [this, generation] {
        if (m_generation == generation)
            setContentShown(true);
    });
}

void Presentation::peek(PresentedWindow& window)
{
    const int generation = ++m_generation;
    setOnScreen(true);
    if (!window.fades() && !m_isShown && !m_isPeeking) {
        // As for present: in the peek form before the window shows.
        setPeeking(true);
        window.orderFront(false);
        return;
    }
    window.orderFront(false);
    if (m_isShown) {
        // An open panel stays open; its content step, cancelled by this newer request, is redone.
        if (!m_isContentShown)
            scheduleContentStep(generation);
        return;
    }
    if (m_isPeeking)
        return;
    m_scheduler.after(milliseconds(0), this, [this, generation] {
        // As for present: a dismiss in between must not leave the panel peeking while ordered out.
        if (m_generation == generation)
            setPeeking(true);
    });
}

void Presentation::dismiss(PresentedWindow& window)
{
    const int generation = ++m_generation;
    if (!window.isVisible()) {
        // The window is already gone (hidden by someone else, or never ordered in): nothing to
        // animate, but the flags must say so, or the panel would count as open for good and a toggle
        // could never open it again. The generation moved on, so pending steps do nothing.
        setContentShown(false);
        setShown(false);
        setPeeking(false);
        setOnScreen(false);
        return;
    }
    setContentShown(false);
    setShown(false);
    setPeeking(false);
    if (!window.fades()) {
        // An exit fade would be drawn against nothing, which shows black: the window goes at once.
        window.orderOut();
        setOnScreen(false);
        return;
    }
    m_scheduler.after(orderOutDelay, this, [this, &window, generation] {
        if (m_generation != generation)
            return;
        window.orderOut();
        setOnScreen(false);
    });
}

void Presentation::setShown(bool value)
{
    if (m_isShown == value)
        return;
    m_isShown = value;
    emit isShownChanged();
}

void Presentation::setContentShown(bool value)
{
    if (m_isContentShown == value)
        return;
    m_isContentShown = value;
    emit isContentShownChanged();
}

void Presentation::setPeeking(bool value)
{
    if (m_isPeeking == value)
        return;
    m_isPeeking = value;
    emit isPeekingChanged();
}

void Presentation::setOnScreen(bool value)
{
    if (m_isOnScreen == value)
        return;
    m_isOnScreen = value;
    emit isOnScreenChanged();
}

} // namespace quorvelle
