/*
 * Checks the state machine that brings a window in and out, using a fake window and a scheduler
 * whose time the tests move by hand. A present or peek orders the window front at once and changes
 * its form in a later scheduled step; after a present, the content follows 70 ms behind that. A
 * dismiss clears the form at once and orders the window out 360 ms later. Most tests place a
 * second request inside one of these gaps, where a pending step of the earlier request could still
 * act. The last big test tries every short sequence of such steps.
 */
#include "dock/Presentation.h"

#include "support/FakeScheduler.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace std::chrono_literals;
using quorvelle::Presentation;
using testing_support::FakeScheduler;

namespace {

// A window that only remembers what it was told, and can be hidden behind our back (by the window
// manager, or a desktop switch gone wrong).
class FakeWindow final : public quorvelle::PresentedWindow {
public:
    [[nodiscard]] bool isVisible() const override { return visible; }
    void orderFront(bool makeKey) override
    {
        // Runs before the window counts as visible, so a test can capture the presentation's flags
        // as they are when the first frame would be drawn.
        onOrderFront();
        visible = true;
        ++fronts;
        if (makeKey)
            ++keys;
    }
    void orderOut() override
    {
        visible = false;
        ++outs;
    }

    [[nodiscard]] bool fades() const override { return canFade; }

    bool visible = false;
    // Whether a compositing manager would blend a fade with the desktop.
    bool canFade = true;
    // Does nothing by default, because calling an empty std::function would throw.
    std::function<void()> onOrderFront = [] {};
    int fronts = 0;
    int keys = 0;
    int outs = 0;
};

// A snapshot of the four flags, compared as a whole, so a test also notices a flag it did not
// expect to change.
struct Flags {
    bool onScreen;
    bool shown;
    bool peeking;
    bool contentShown;
    bool operator==(const Flags&) const = default;
};

// Lets a failed comparison print the flags by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Flags& f)
{
    return out << "{onScreen " << f.onScreen << ", shown " << f.shown << ", peeking " << f.peeking << ", content "
               << f.contentShown << "}";
}

class PresentationTest : public testing::Test {
protected:
    [[nodiscard]] Flags flags() const
    {
        return { presentation.isOnScreen(), presentation.isShown(), presentation.isPeeking(),
            presentation.isContentShown() };
    }

    // Declared before the presentation, which is given a reference to it, and so destroyed after
    // it.
    FakeScheduler scheduler;
    FakeWindow window;
    Presentation presentation { scheduler };
};

constexpr Flags kHidden { false, false, false, false };
// Has the same values as kClosing: on screen with no form yet, or no form any more. The two names
// only say which way a test is going.
constexpr Flags kOpening { true, false, false, false };
constexpr Flags kShownNoContent { true, true, false, false };
constexpr Flags kShown { true, true, false, true };
constexpr Flags kPeeking { true, false, true, false };
constexpr Flags kClosing { true, false, false, false };

TEST_F(PresentationTest, PresentOrdersInAtOnceThenEntersInTwoStages)
{
    presentation.present(window, true);
    EXPECT_EQ(flags(), kOpening);
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.keys, 1);
    EXPECT_EQ(presentation.generation(), 1);

    // Runs the step that is already due, without using up any of the content delay measured next.
    scheduler.runPending();
    EXPECT_EQ(flags(), kShownNoContent);
    // The content comes 70 ms after the entrance step: not yet at 69, there at 70.
    scheduler.advance(69ms);
    EXPECT_FALSE(presentation.isContentShown());
    scheduler.advance(1ms);
    EXPECT_EQ(flags(), kShown);
}

// With nothing to blend a fade with the desktop (no compositing manager) a fade is drawn black:
// the window's first frame is its open (or peek) form, and a dismissed window goes at once. Once a
// manager runs, the window fades again.
TEST_F(PresentationTest, AWindowThatCannotFadeComesAndGoesAtOnce)
{
    window.canFade = false;
    // Stays empty unless the window is ordered front, so the assertion below also proves that the
    // call happened.
    std::optional<Flags> whenOrderedIn;
    window.onOrderFront = [&] { whenOrderedIn = flags(); };

    presentation.present(window, true);
    ASSERT_TRUE(whenOrderedIn);
    // Shown was set before the window was ordered front, the reverse of the fading case, so no
    // frame appears without the open form.
    EXPECT_TRUE(whenOrderedIn->shown);
    // Only the fade is skipped; the content still waits its 70 ms.
    EXPECT_EQ(flags(), kShownNoContent);
    EXPECT_EQ(window.keys, 1);
    scheduler.advance(70ms);
    EXPECT_EQ(flags(), kShown);

    presentation.dismiss(window);
    EXPECT_EQ(flags(), kHidden);
    EXPECT_FALSE(window.visible);
    // Goes well past the 360 ms exit, to show that no second order-out is left waiting.
    scheduler.advance(1000ms);
    EXPECT_EQ(window.outs, 1);

    whenOrderedIn.reset();
    presentation.peek(window);
    ASSERT_TRUE(whenOrderedIn);
    EXPECT_TRUE(whenOrderedIn->peeking);
    EXPECT_EQ(flags(), kPeeking);

    // A compositing manager came meanwhile.
    window.canFade = true;
    presentation.dismiss(window);
    EXPECT_EQ(flags(), kClosing);
    EXPECT_TRUE(window.visible);
    scheduler.advance(360ms);
    EXPECT_EQ(flags(), kHidden);
}

TEST_F(PresentationTest, PresentOnAShownWindowOnlyOrdersItFront)
{
    presentation.present(window, false);
    // Longer than the 70 ms content delay, so the window is fully open before the spies are
    // attached.
    scheduler.advance(100ms);
    QSignalSpy shown(&presentation, &Presentation::isShownChanged);
    QSignalSpy content(&presentation, &Presentation::isContentShownChanged);

    presentation.present(window, true);
    scheduler.advance(500ms);
    EXPECT_EQ(flags(), kShown);
    EXPECT_EQ(window.fronts, 2);
    // Only the second present asked for key. It is passed on to the window even though no flag
    // changes.
    EXPECT_EQ(window.keys, 1);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(content.count(), 0);
}

TEST_F(PresentationTest, DismissAnimatesOutAndOrdersOutAfterTheExit)
{
    presentation.present(window, false);
    scheduler.advance(100ms);
    presentation.dismiss(window);
    EXPECT_EQ(flags(), kClosing);
    // The exit takes 360 ms; one millisecond earlier the window must still be there to be drawn.
    scheduler.advance(359ms);
    EXPECT_TRUE(window.visible);
    EXPECT_TRUE(presentation.isOnScreen());
    scheduler.advance(1ms);
    EXPECT_FALSE(window.visible);
    EXPECT_EQ(flags(), kHidden);
}

TEST_F(PresentationTest, PresentWhileClosingKeepsTheWindowAndEntersAgain)
{
    presentation.present(window, false);
    scheduler.advance(100ms);
    presentation.dismiss(window);
    // The order-out is still 160 ms away. The new present has to cancel it, or it would fire
    // during the next second and hide the reopened window.
    scheduler.advance(200ms);
    QSignalSpy shown(&presentation, &Presentation::isShownChanged);

    presentation.present(window, false);
    scheduler.advance(1000ms);
    EXPECT_EQ(window.outs, 0);
    EXPECT_EQ(flags(), kShown);
    // The spy was attached after the dismiss, so it sees just the change back to shown.
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(PresentationTest, PeekShowsTheReducedFormNeverKey)
{
    presentation.peek(window);
    EXPECT_EQ(flags(), kOpening);
    scheduler.runPending();
    EXPECT_EQ(flags(), kPeeking);
    EXPECT_EQ(window.keys, 0);
}

TEST_F(PresentationTest, PeekWhilePeekingOrShownChangesNoFlagButCancelsTheOrderOut)
{
    // Each pass has its own window and presentation on the fixture's scheduler, once starting from
    // a peek and once from a fully open window.
    for (const bool fromShown : { false, true }) {
        FakeWindow w;
        Presentation p(scheduler);
        if (fromShown)
            p.present(w, false);
        else
            p.peek(w);
        scheduler.advance(100ms);
        const Flags before { p.isOnScreen(), p.isShown(), p.isPeeking(), p.isContentShown() };

        QSignalSpy shown(&p, &Presentation::isShownChanged);
        QSignalSpy peeking(&p, &Presentation::isPeekingChanged);
        p.peek(w);
        scheduler.advance(100ms);
        // A peek does not reduce an open window to the peek form; it only orders it front again.
        EXPECT_EQ((Flags { p.isOnScreen(), p.isShown(), p.isPeeking(), p.isContentShown() }), before);
        EXPECT_EQ(shown.count() + peeking.count(), 0);
        EXPECT_EQ(w.fronts, 2);

        // Peeking during the exit keeps the window in.
        p.dismiss(w);
        scheduler.advance(100ms);
        p.peek(w);
        scheduler.advance(1000ms);
        EXPECT_TRUE(w.visible) << fromShown;
        EXPECT_EQ(w.outs, 0) << fromShown;
        // Holds for the open window too: the dismiss had already cleared shown, so the peek starts
        // from a closing window and brings in the reduced form.
        EXPECT_TRUE(p.isPeeking()) << fromShown;
    }
}

TEST_F(PresentationTest, PresentAfterPeekTurnsPeekingOffAsItOpens)
{
    presentation.peek(window);
    scheduler.runPending();
    QSignalSpy peeking(&presentation, &Presentation::isPeekingChanged);
    presentation.present(window, true);
    // Peeking stays on until the entrance step, which swaps the two forms together. Clearing it
    // earlier would leave the window with neither form in between.
    EXPECT_TRUE(presentation.isPeeking());
    scheduler.runPending();
    EXPECT_FALSE(presentation.isPeeking());
    EXPECT_TRUE(presentation.isShown());
    EXPECT_EQ(peeking.count(), 1);
}

TEST_F(PresentationTest, TwoPresentsBeforeTheEntranceRunEnterOnce)
{
    QSignalSpy shown(&presentation, &Presentation::isShownChanged);
    QSignalSpy content(&presentation, &Presentation::isContentShownChanged);
    presentation.present(window, false);
    presentation.present(window, false);
    scheduler.advance(1000ms);
    EXPECT_EQ(flags(), kShown);
    // One change each: the second present must not run the entrance again or make the flags
    // flicker.
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(content.count(), 1);
}

TEST_F(PresentationTest, DismissOfAWindowThatIsNotVisibleDoesNothing)
{
    QSignalSpy onScreen(&presentation, &Presentation::isOnScreenChanged);
    presentation.dismiss(window);
    scheduler.advance(1000ms);
    EXPECT_EQ(flags(), kHidden);
    // The request is ignored altogether, with no signal and no order-out for a window that is not
    // there.
    EXPECT_EQ(onScreen.count(), 0);
    EXPECT_EQ(window.outs, 0);
}

// The faults the interleavings below guard against: a dismiss landing between a present and its
// entrance step used to leave the panel shown while its window was ordered out; a second present
// during the content delay left the content hidden for good; and a window hidden behind the
// presentation's back left it counting as open, so a toggle could never open it again.

TEST_F(PresentationTest, DismissBeforeTheEntranceStepWins)
{
    presentation.present(window, true);
    // The entrance step is still pending here. It must be dropped, or it would set shown on a
    // window that is on its way out.
    presentation.dismiss(window);
    scheduler.advance(1000ms);
    EXPECT_EQ(flags(), kHidden);
    EXPECT_FALSE(window.visible);
}

TEST_F(PresentationTest, DismissBeforeThePeekStepWins)
{
    presentation.peek(window);
    presentation.dismiss(window);
    scheduler.advance(1000ms);
    EXPECT_EQ(flags(), kHidden);
    EXPECT_FALSE(window.visible);
}

TEST_F(PresentationTest, PresentDuringTheContentDelayStillBringsTheContentIn)
{
    presentation.present(window, false);
    scheduler.runPending();
    scheduler.advance(30ms);
    presentation.present(window, true);
    // The second present starts the delay afresh. The first would have brought the content in 40
    // ms from here; now it comes after the full 70, which is 100 ms after the entrance.
    scheduler.advance(69ms);
    EXPECT_FALSE(presentation.isContentShown());
    scheduler.advance(1ms);
    EXPECT_EQ(flags(), kShown);
}

TEST_F(PresentationTest, AWindowHiddenBehindItsBackCanBeOpenedAgain)
{
    presentation.present(window, false);
    scheduler.advance(100ms);
    window.visible = false;

    // There is nothing left to animate, so the flags are cleared at once, without the exit time,
    // and the next present starts from the hidden state.
    presentation.dismiss(window);
    EXPECT_EQ(flags(), kHidden);
    presentation.present(window, false);
    scheduler.advance(100ms);
    EXPECT_EQ(flags(), kShown);
    EXPECT_TRUE(window.visible);
}

TEST_F(PresentationTest, AWindowHiddenDuringItsEntranceDropsThePendingSteps)
{
    presentation.present(window, false);
    window.visible = false;
    // The window is already invisible, but the entrance step is still waiting. The dismiss has to
    // cancel it as well as clear the flags.
    presentation.dismiss(window);
    scheduler.advance(1000ms);
    EXPECT_EQ(flags(), kHidden);
}

// Every sequence of requests, external hides and waits: once time has run out, the state matches the
// last request. A present leaves the panel fully open, a peek leaves it in (peeking, or open if it
// was), and a dismiss leaves it hidden and ordered out.
TEST(PresentationInterleavings, TheLastRequestAlwaysWins)
{
    // The waits fall on different sides of the two delays: 50 ms is inside the content delay, 100
    // ms is past it but inside the exit, and 400 ms is past both.
    enum Op { Present, Peek, Dismiss, HideWindow, Wait0, Wait50, Wait100, Wait400, OpCount };
    const int length = 5;
    int total = 1;
    // Eight operations in five places make 32768 sequences.
    for (int i = 0; i < length; ++i)
        total *= OpCount;

    for (int code = 0; code < total; ++code) {
        FakeScheduler scheduler;
        FakeWindow window;
        Presentation presentation(scheduler);
        std::string trace;
        std::optional<Op> lastRequest;
        bool hiddenAfterLastRequest = false;
        // Reads the code as a base-8 number, lowest digit first. Code 10 is 2 + 1 * 8, so it runs
        // Dismiss, Peek and then three Presents, with the trace "21000".
        for (int i = 0, rest = code; i < length; ++i, rest /= OpCount) {
            const auto op = Op(rest % OpCount);
            trace += std::to_string(op);
            switch (op) {
            case Present:
                presentation.present(window, true);
                break;
            case Peek:
                presentation.peek(window);
                break;
            case Dismiss:
                presentation.dismiss(window);
                break;
            case HideWindow:
                window.visible = false;
                break;
            case Wait0:
                scheduler.runPending();
                break;
            case Wait50:
                scheduler.advance(50ms);
                break;
            case Wait100:
                scheduler.advance(100ms);
                break;
            case Wait400:
                scheduler.advance(400ms);
                break;
            default:
                break;
            }
            if (op == Present || op == Peek || op == Dismiss) {
                lastRequest = op;
                hiddenAfterLastRequest = false;
            } else if (op == HideWindow) {
                // A hide after the last request leaves the final state open, so such a sequence is
                // skipped below. A hide before it is still checked, since the request must cope
                // with it.
                hiddenAfterLastRequest = true;
            }
        }
        // Outlasts the content delay and the exit together, so no step is still waiting when the
        // flags are read.
        scheduler.advance(2000ms);
        if (!lastRequest || hiddenAfterLastRequest)
            continue;
        const Flags f { presentation.isOnScreen(), presentation.isShown(), presentation.isPeeking(),
            presentation.isContentShown() };
        switch (*lastRequest) {
        case Present:
            EXPECT_EQ(f, kShown) << trace;
            EXPECT_TRUE(window.visible) << trace;
            break;
        case Peek:
            // Which of the two it is depends on whether the window was open when the peek came.
            EXPECT_TRUE(f == kPeeking || f == kShown) << trace << " " << f;
            EXPECT_TRUE(window.visible) << trace;
            break;
        default:
            EXPECT_EQ(f, kHidden) << trace;
            EXPECT_FALSE(window.visible) << trace;
            break;
        }
        // Stops at the first sequence that fails, whose trace is enough to repeat it, instead of
        // reporting thousands more.
        if (HasFailure())
            return;
    }
}

TEST(PresentationDismissAction, RunsWhatTheOwnerSet)
{
    FakeScheduler scheduler;
    Presentation presentation(scheduler);
    presentation.requestDismiss(); // nothing set: does nothing
    int calls = 0;
    // The presentation does not close anything itself here; it hands the request to whatever its
    // owner has set.
    presentation.onDismiss = [&] { ++calls; };
    presentation.requestDismiss();
    EXPECT_EQ(calls, 1);
}

} // namespace
