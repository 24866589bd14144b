/*
 * Checks which output names count as a built-in panel: those that begin with eDP, LVDS or DSI,
 * with or without a hyphen, so "DP-1-eDP" and the empty name do not.
 */
#include "platform/linux/ScreenDisplays.h"

#include <gtest/gtest.h>

using namespace quorvelle;

namespace {

TEST(ScreenDisplaysTest, BuiltInPanelsByOutputName)
{
    const struct {
        const char* output;
        bool builtin;
    } cases[] = {
        {"eDP-1", true},  {"eDP1", true},   {"eDP-1-1", true}, {"LVDS-1", true},  {"LVDS1", true},
        {"DSI-1", true},  {"edp-1", true},  {"DP-1", false},   {"HDMI-A-1", false}, {"DP-1-eDP", false},
        {"VGA-1", false}, {"screen", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenDisplays::isBuiltinOutput(QString::fromLatin1(c.output)), c.builtin) << c.output;
}

} // namespace
