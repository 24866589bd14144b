/*
 * Runs a WelcomeGuide against fake defaults, notifications and screens, so that a test can set the
 * stored flag, delay the notification answer or change the screen layout by hand. A showing runs
 * from begin to end: begin asks for notification authorization and works out the clipboard and
 * panel flags, and the answer counts just for the showing that asked. The done flag lives in the
 * defaults under doneKey, which getStarted writes and isDone judges. The fixture shares one guide
 * and its fakes within a test, so state from an earlier showing is still there when the next
 * begins.
 */
#include "support/FakeScreenLayout.h"
#include "support/FakeUserDefaults.h"
#include "support/FakeUserNotifications.h"

#include "welcome/WelcomeGuide.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace quorvelle;
using namespace testing_support;

namespace {

// Whether the value was there when the guide was made or written later by someone else, only a
// stored true marks the guide done.
TEST(WelcomeGuideTest, OnlyAStoredTrueMarksTheGuideDone)
{
    struct Case {
        const char* name;
        std::function<void(UserDefaults&)> store;
        bool done;
    };
    const QString key = WelcomeGuide::doneKey;
    const Case cases[] = {
        {"nothing stored", [](UserDefaults&) {}, false},
        {"true", [&](UserDefaults& d) { d.setBool(key, true); }, true},
        {"false", [&](UserDefaults& d) { d.setBool(key, false); }, false},
        {"the text true", [&](UserDefaults& d) { d.setString(key, "true"); }, false},
        {"the number 1", [&](UserDefaults& d) { d.setInteger(key, 1); }, false},
        {"the number 1.0", [&](UserDefaults& d) { d.setDouble(key, 1.0); }, false},
    };
    FakeUserNotifications notifications;
    FakeScreenLayout screens;
    for (const Case& c : cases) {
        // Both orders run for each value. Storing after construction catches a guide that reads
        // the flag once in its constructor and then keeps a stale answer.
        for (const bool storedFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (storedFirst ? ", stored before" : ", stored after"));
            FakeUserDefaults defaults;
            if (storedFirst)
                c.store(defaults);
            // The clipboard test is left empty here, which works because these cases never begin a
            // showing.
            WelcomeGuide guide(WelcomeGuide::Services{defaults, notifications, screens, {}});
            if (!storedFirst)
                c.store(defaults);
            EXPECT_EQ(guide.isDone(), c.done);
        }
    }
}

// A guide on one screen, with a clipboard test and notification answers the test controls.
class WelcomeGuideShowings : public testing::Test {
protected:
    // Each area pairs the full screen with the part left free: 1080 high against 1040 leaves 40
    // for a panel at the bottom. This body runs after the guide member is built, so the guide
    // first sees an empty layout and must read the areas later, in begin.
    WelcomeGuideShowings() { screens.areas = {{QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1040)}}; }

    FakeUserDefaults defaults;
    FakeUserNotifications notifications;
    FakeScreenLayout screens;
    bool clipboard = false;
    // Must stay the last member: its initializer uses the fakes above, and being destroyed first
    // it never outlives them. The lambda reads clipboard when called, so a test can change the
    // flag between showings.
    WelcomeGuide guide{WelcomeGuide::Services{defaults, notifications, screens, [this] { return clipboard; }}};
};

TEST_F(WelcomeGuideShowings, NoticesCountAsAllowedOnlyOnTheAnswerForTheShowingThatAsked)
{
    // The spy is attached before begin, so the single change counted below is the answer's own.
    // Begin adds none, as the flag was already false.
    QSignalSpy changes(&guide, &WelcomeGuide::notificationsAllowedChanged);
    guide.begin();
    EXPECT_FALSE(guide.notificationsAllowed()) << "not allowed until the desktop answers";
    ASSERT_EQ(notifications.waitingChecks(), 1);
    notifications.answerAuthorization(true);
    EXPECT_TRUE(guide.notificationsAllowed());
    EXPECT_EQ(changes.size(), 1);

    // The next showing starts from nothing and asks again.
    guide.end();
    guide.begin();
    EXPECT_FALSE(guide.notificationsAllowed());
    // One waiting check, not two: the answered one has left the queue and this showing has added
    // its own.
    EXPECT_EQ(notifications.waitingChecks(), 1);
    // No service: not allowed. One that appears while the guide shows is seen at the next showing.
    notifications.answerAuthorization(false);
    EXPECT_FALSE(guide.notificationsAllowed());
    guide.end();
    guide.begin();
    notifications.answerAuthorization(true);
    EXPECT_TRUE(guide.notificationsAllowed());

    // An answer that arrives after its showing ended, or after a newer one began, changes nothing.
    guide.end();
    guide.begin();
    // Ending a showing does not withdraw its check, so the answer below still arrives and the
    // guide itself has to ignore it.
    guide.end();
    notifications.answerAuthorization(true);
    EXPECT_FALSE(guide.notificationsAllowed());
    guide.begin();
    // A second begin without an end replaces the showing, yet both checks stay queued. Answering
    // the oldest first delivers the outdated answer while the current showing still waits.
    guide.begin();
    ASSERT_EQ(notifications.waitingChecks(), 2);
    notifications.answerOldestAuthorization(true);
    EXPECT_FALSE(guide.notificationsAllowed()) << "the answer of the showing before";
    notifications.answerOldestAuthorization(true);
    EXPECT_TRUE(guide.notificationsAllowed());
}

TEST_F(WelcomeGuideShowings, AnAnswerAfterItsGuideIsGoneReachesNothing)
{
    {
        // This guide is destroyed with its check unanswered. The check stays in the fake, which is
        // why two are waiting below, and its callback must not touch the dead object.
        WelcomeGuide gone{WelcomeGuide::Services{defaults, notifications, screens, [] { return true; }}};
        gone.begin();
    }
    guide.begin();
    ASSERT_EQ(notifications.waitingChecks(), 2);
    notifications.answerAuthorization(true);
    EXPECT_TRUE(guide.notificationsAllowed());
}

TEST_F(WelcomeGuideShowings, TheClipboardAndThePanelAreWorkedOutAtEachShowing)
{
    struct Case {
        const char* name;
        bool clipboard;
        QList<pellandrine::ScreenArea> screens;
        bool panelTakesSpace;
    };
    // The panel counts when the first screen's free area stops short of its bottom edge. With free
    // area (0, 0, 1920, 1040) the bottom is 1040 of 1080, so it does; with (0, 32, 1920, 1048) it
    // is 32 + 1048 = 1080, so it doesn't. A gap on the second screen is ignored, and an empty list
    // gives false.
    const Case cases[] = {
        {"a panel at the bottom", true, {{QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1040)}}, true},
        {"a panel at the top only", false, {{QRectF(0, 0, 1920, 1080), QRectF(0, 32, 1920, 1048)}}, false},
        {"a panel on the second screen only", true,
         {{QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080)},
          {QRectF(1920, 0, 1920, 1080), QRectF(1920, 0, 1920, 1040)}},
         false},
        {"no screen", false, {}, false},
    };
    for (const Case& c : cases) {
        clipboard = c.clipboard;
        screens.areas = c.screens;
        // The same guide goes through all cases, so a flag left over from the case before would
        // show up as a failure.
        guide.begin();
        EXPECT_EQ(guide.clipboardAllowed(), c.clipboard) << c.name;
        EXPECT_EQ(guide.panelTakesSpace(), c.panelTakesSpace) << c.name;
        guide.end();
    }
}

TEST_F(WelcomeGuideShowings, GetStartedStoresATrueOverWhateverWasThere)
{
    defaults.setString(WelcomeGuide::doneKey, "true");
    guide.getStarted();
    // The kind is checked apart from the value, because a text or number that reads as true would
    // not make isDone true.
    EXPECT_EQ(defaults.kind(WelcomeGuide::doneKey), UserDefaults::Kind::Bool);
    EXPECT_TRUE(defaults.boolValue(WelcomeGuide::doneKey));
    EXPECT_TRUE(guide.isDone());
}

} // namespace
