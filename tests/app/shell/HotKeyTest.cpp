/*
 * Builds hot keys over one fake key service and one fake log, then sends presses through the
 * service and reads the result from the callbacks' side effects and the logged lines. Both fakes
 * are declared before the hot keys in a test, so they are destroyed after them. Registration is
 * judged straight after construction, with no further call.
 */
#include "shell/HotKey.h"

#include "support/FakeGlobalHotKeys.h"
#include "support/FakeSystemLog.h"

#include <gtest/gtest.h>

using quorvelle::HotKey;
using quorvelle::KeyCombination;

namespace {

constexpr quint8 kHotKeyCtrlAltSuper = KeyCombination::control | KeyCombination::alt | KeyCombination::super;

TEST(HotKeyTest, EachHotKeyActsOnlyOnItsOwnPress)
{
    testing_support::FakeGlobalHotKeys keys;
    testing_support::FakeSystemLog log;
    QList<char> ran;
    HotKey d(keys, log, {'D', kHotKeyCtrlAltSuper}, [&] { ran.append('D'); });
    HotKey n(keys, log, {'N', kHotKeyCtrlAltSuper}, [&] { ran.append('N'); });
    // Numbers come from one counter, in the order the hot keys are made.
    EXPECT_EQ(n.id(), d.id() + 1);
    ASSERT_EQ(keys.grabs.size(), 2);
    EXPECT_EQ(keys.grabs[0].id, d.id());
    EXPECT_TRUE(d.isRegistered());

    // N, D, N must give exactly that sequence: a callback run for another key's id would change
    // the order or the length.
    keys.press({'N', kHotKeyCtrlAltSuper});
    keys.press({'D', kHotKeyCtrlAltSuper});
    keys.press({'N', kHotKeyCtrlAltSuper});
    EXPECT_EQ(ran, (QList<char>{'N', 'D', 'N'}));
    // Another combination of the same key is not ours.
    EXPECT_FALSE(keys.press({'D', KeyCombination::control}));
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST(HotKeyTest, ARefusedCombinationIsLoggedOnceAndNeverFires)
{
    testing_support::FakeGlobalHotKeys keys;
    testing_support::FakeSystemLog log;
    const KeyCombination shelf{'V', KeyCombination::alt | KeyCombination::super};
    // Must be set before the hot key is made, because the refusal is expected to show right after
    // construction.
    keys.refused = {shelf};
    int runs = 0;
    HotKey refused(keys, log, shelf, [&] { ++runs; });
    HotKey other(keys, log, {'D', kHotKeyCtrlAltSuper}, [] {});
    EXPECT_FALSE(refused.isRegistered());
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines[0], "Pellandrine: cannot register the hot key Alt+Super+V: another program holds it");

    // Even a press reported under its number (as a server could, for a grab it gave elsewhere).
    emit keys.pressed(refused.id());
    keys.press(shelf);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(log.lines.size(), 1);
}

// Modifiers read in the order Ctrl, Alt, Super, whichever of them are present, with the key last.
TEST(HotKeyTest, CombinationsReadAsTheDesktopWritesThem)
{
    EXPECT_EQ((KeyCombination{'D', kHotKeyCtrlAltSuper}.text()), "Ctrl+Alt+Super+D");
    EXPECT_EQ((KeyCombination{'V', KeyCombination::alt | KeyCombination::super}.text()), "Alt+Super+V");
    EXPECT_EQ((KeyCombination{'1', kHotKeyCtrlAltSuper}.text()), "Ctrl+Alt+Super+1");
}

} // namespace
