/*
 * Checks the fixed mapping from characters to X11 key codes, and that a grab without a display
 * returns its reason.
 */
#include "platform/linux/X11GlobalHotKeys.h"

#include <gtest/gtest.h>

using quorvelle::KeyCombination;
using quorvelle::X11GlobalHotKeys;

namespace {

TEST(X11GlobalHotKeysTest, KeysAreFoundByTheirPlaceOnTheKeyboard)
{
    // X11 codes are the Linux input codes plus 8: V is 47 there and 55 here. Zero means no key, as
    // for lower-case 'v'.
    const struct {
        char key;
        int code;
    } cases[] = {{'V', 55}, {'D', 40}, {'N', 57}, {'1', 10}, {'5', 14}, {'9', 18}, {'0', 19},
                 {'Q', 24}, {'A', 38}, {'Z', 52}, {'M', 58}, {'v', 0}, {'%', 0}};
    for (const auto& c : cases)
        EXPECT_EQ(X11GlobalHotKeys::keyCode(c.key), c.code) << c.key;
}

TEST(X11GlobalHotKeysTest, WithoutAnX11DisplayNothingIsGrabbedAndTheReasonIsGiven)
{
    X11GlobalHotKeys keys;
    const auto refusal = keys.grab(1, {'D', KeyCombination::control | KeyCombination::alt | KeyCombination::super});
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(*refusal, "global hot keys need an X11 display");
}

} // namespace
