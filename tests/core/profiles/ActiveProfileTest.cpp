/*
 * Checks the two steps that pick a profile: a display list is reduced to a context, and a profile
 * is chosen from a list by pin, then by trigger, then by position. Both steps run over tables
 * whose rows share the two display constants and the helper that builds profiles with fresh ids. A
 * last test covers a list in which two profiles carry the same id.
 */
#include <PellandrineCore/profiles/DisplayContext.h>
#include <PellandrineCore/profiles/Profile.h>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

const DisplaySnapshot kBuiltin{"Built-in", true};
const DisplaySnapshot kExternal{"DELL U2415", false};

// One display that is not built in decides the context even beside a built-in one. An empty list
// counts as built-in only, so there is a context when no display is reported.
TEST(DisplayContextTest, ExternalAsSoonAsOneDisplayIsNotBuiltIn)
{
    const struct {
        QList<DisplaySnapshot> displays;
        DisplayContext expected;
    } cases[] = {
        {{kBuiltin}, DisplayContext::builtinOnly},
        {{kBuiltin, kExternal}, DisplayContext::external},
        {{kExternal}, DisplayContext::external},
        {{}, DisplayContext::builtinOnly},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayContextFor(c.displays), c.expected) << c.displays.size();
}

Profile named(const char* name, std::optional<DisplayContext> trigger)
{
    return Profile{QUuid::createUuid(), QString::fromLatin1(name), trigger, {}};
}

// One row for the choice. The pin is stored as an index because profile ids are random on each
// run.
struct ChooseCase {
    const char* label;
    QList<Profile> profiles;
    QList<DisplaySnapshot> displays;
    int pinnedIndex; // -1: no pin, -2: a pin naming no profile
    const char* expected; // nullptr: no active profile
};

TEST(ProfileChooseTest, PinThenTriggerThenFirst)
{
    const auto laptop = named("Laptop", DisplayContext::builtinOnly);
    const auto desk = named("Desk", DisplayContext::external);
    const auto desk2 = named("Desk 2", DisplayContext::external);
    const auto plain = named("A", std::nullopt);
    const auto external = named("B", DisplayContext::external);

    // Row order inside each profile list matters: "B" does not match a built-in display, so "A"
    // wins by being first, and "Desk" wins over "Desk 2" by coming earlier.
    const ChooseCase cases[] = {
        {"built-in only", {laptop, desk}, {kBuiltin}, -1, "Laptop"},
        {"external connected", {laptop, desk}, {kBuiltin, kExternal}, -1, "Desk"},
        {"no screens counts as built-in", {laptop, desk}, {}, -1, "Laptop"},
        {"no trigger matches: first", {plain, external}, {kBuiltin}, -1, "A"},
        {"earlier of equal triggers", {laptop, desk, desk2}, {kExternal}, -1, "Desk"},
        {"pin beats the trigger", {laptop, desk}, {kBuiltin}, 1, "Desk"},
        {"pin of a missing profile is no pin", {laptop, desk}, {kExternal}, -2, "Desk"},
        {"no profiles", {}, {kBuiltin}, -1, nullptr},
        {"no profiles, pinned", {}, {kBuiltin}, -2, nullptr},
    };
    for (const auto& c : cases) {
        std::optional<QUuid> pin;
        // A new random id stands for a pin whose profile is gone. That row expects "Desk" by its
        // trigger, which shows that an unknown pin falls back to the triggers and not straight to
        // the first profile.
        if (c.pinnedIndex >= 0)
            pin = c.profiles[c.pinnedIndex].id;
        else if (c.pinnedIndex == -2)
            pin = QUuid::createUuid();
        const auto chosen = Profile::choose(c.profiles, c.displays, pin);
        if (!c.expected) {
            EXPECT_FALSE(chosen) << c.label;
        } else {
            ASSERT_TRUE(chosen) << c.label;
            EXPECT_EQ(chosen->name, c.expected) << c.label;
        }
    }
}

TEST(ProfileChooseTest, DuplicateIdsPickTheFirstPinnedProfile)
{
    // Only the second profile's trigger matches the built-in display, so "First" can win only
    // through the pin.
    auto first = named("First", std::nullopt);
    auto second = named("Second", DisplayContext::builtinOnly);
    second.id = first.id;
    const auto chosen = Profile::choose({first, second}, {kBuiltin}, first.id);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, "First");
}

} // namespace
