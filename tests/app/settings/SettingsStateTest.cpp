/*
 * Pins how the shown settings and the stored defaults follow each other, for the open tab, the
 * dock edge and the launch-at-login switch. The first three tests work on both sides of
 * SettingsState: they write or read raw default values on one and call the state on the other, so
 * the stored spelling is checked along with the shown value. The last goes through AppModel and
 * makes the fake login item fail.
 */
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "settings/SettingsState.h"
#include "dock/AppModel.h"
#include "dock/AppSettings.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;

namespace {

class SettingsStateTest : public ::testing::Test {
protected:
    // Has to stay above the fakes, whose initialiser takes it: members are built in declaration
    // order and destroyed in reverse.
    TempHome home;
    FakePlatform fakes{home};
};

TEST_F(SettingsStateTest, TheWindowOpensOnTheStoredTabOrGeneral)
{
    struct Case {
        const char* name;
        std::optional<QVariant> stored;
        QString shown;
    };
    const QList<Case> cases{
        {"nothing stored", std::nullopt, "general"},
        {"a tab", QVariant(QStringLiteral("profiles")), "profiles"},
        {"the last tab", QVariant(QStringLiteral("buddy")), "buddy"},
        {"no tab of ours", QVariant(QStringLiteral("advanced")), "general"},
        {"another case", QVariant(QStringLiteral("Clipboard")), "general"},
        {"a number", QVariant::fromValue(qint64(42)), "general"},
    };
    for (const Case& c : cases) {
        FakeUserDefaults& defaults = fakes.defaults();
        // The cases share one store, so a case with nothing stored would otherwise see the value
        // of the case before it.
        defaults.remove(SettingsState::tabKey);
        // Each value goes in under its own type: 42 is stored as an integer, not as the text "42",
        // so the state meets something that is no string at all.
        if (c.stored && c.stored->typeId() == QMetaType::QString)
            defaults.setString(SettingsState::tabKey, c.stored->toString());
        else if (c.stored)
            defaults.setInteger(SettingsState::tabKey, c.stored->toLongLong());
        AppSettings settings(defaults);
        const SettingsState state(defaults, settings);
        EXPECT_EQ(state.tab(), c.shown) << c.name;
        EXPECT_EQ(state.tabIndex(), SettingsState::tabIDs().indexOf(c.shown)) << c.name;
        // Showing a tab writes nothing.
        EXPECT_EQ(defaults.value(SettingsState::tabKey), c.stored) << c.name;
    }
}

TEST_F(SettingsStateTest, ChoosingATabStoresItForTheNextLaunch)
{
    AppSettings settings(fakes.defaults());
    {
        // This state is gone before the next one is made, so the later "clipboard" cannot come
        // from the object that was told about it.
        SettingsState state(fakes.defaults(), settings);
        QSignalSpy changed(&state, &SettingsState::tabChanged);
        state.setTab("clipboard");
        EXPECT_EQ(changed.count(), 1);
        // What names no tab is never stored.
        state.setTab("nonsense");
        EXPECT_EQ(changed.count(), 1);
    }
    EXPECT_EQ(fakes.defaults().string(SettingsState::tabKey), "clipboard");
    const SettingsState relaunched(fakes.defaults(), settings);
    EXPECT_EQ(relaunched.tab(), "clipboard");
}

TEST_F(SettingsStateTest, PositionChoosesTheEdgeInTheMenusOrder)
{
    AppSettings settings(fakes.defaults());
    SettingsState state(fakes.defaults(), settings);
    EXPECT_EQ(state.dockEdgeIndex(), 0);
    // Index 0 comes last because the state already showed it at the start: after "right" it is a
    // real change, and it leaves "bottom" for the refused indexes below.
    const QList<std::pair<int, QString>> cases{{1, "left"}, {2, "right"}, {0, "bottom"}};
    for (const auto& [index, raw] : cases) {
        state.setDockEdgeIndex(index);
        EXPECT_EQ(fakes.defaults().string("dockEdge"), raw);
        EXPECT_EQ(state.dockEdgeIndex(), index);
    }
    // Valid indexes run from 0 to 2. An index must be ignored, not clamped: clamping would turn
    // the final 42 into 2 and store "right".
    for (int bad : {-1, 3, 42})
        state.setDockEdgeIndex(bad);
    EXPECT_EQ(fakes.defaults().string("dockEdge"), "bottom");
}

TEST_F(SettingsStateTest, LaunchAtLoginShowsWhatTheDesktopHasAfterARefusal)
{
    const Platform& p = fakes.platform;
    AppModel model(AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
    QSignalSpy changed(&model, &AppModel::launchAtLoginChanged);
    EXPECT_FALSE(model.launchAtLogin());
    model.setLaunchAtLogin(true);
    EXPECT_TRUE(model.launchAtLogin());

    // Set only after switching on has worked, so the refused call has a true to fall back to.
    fakes.loginItem().failure = "read-only file system";
    model.setLaunchAtLogin(false);
    // Refused: logged, announced all the same so a switch showing it flips back, and still on.
    EXPECT_TRUE(model.launchAtLogin());
    // One signal for the accepted change and one for the refused change.
    EXPECT_EQ(changed.count(), 2);
    ASSERT_EQ(fakes.log().lines.size(), 1);
    EXPECT_TRUE(fakes.log().lines[0].contains("launch at login change failed"));
}

} // namespace
