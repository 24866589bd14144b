/*
 * Builds eight real popover controllers on fake windows, a fake clock and a fake screen, and
 * checks which of them BarPopovers closes, in what order, and which count as open. Popovers are
 * known by their index: 0 to 5 match the Panel values, 6 and 7 are Buddy's two. A test opens some,
 * lets the fake clock run, calls an operation, then compares what is still shown with the list of
 * closings recorded by the callbacks.
 */
#include "dock/DockPopoverController.h"
#include "shell/BarPopovers.h"

#include "support/FakeFloatingWindows.h"
#include "support/FakeScheduler.h"
#include "support/FakeScreenLayout.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;
using quorvelle::BarPopovers;
using quorvelle::DockPopoverController;
using Panel = quorvelle::BarPopovers::Panel;

namespace {

// The six popovers of the application in the rules' order, then Buddy's bubble and inbox.
constexpr int kBubble = 6;
constexpr int kInbox = 7;

class BarPopoversTest : public testing::Test {
protected:
    BarPopoversTest()
    {
        // The modules are found among the resources, as the application finds them.
        engine.addImportPath(QStringLiteral("qrc:/"));
        // A minimal popover: the required property makes creation fail unless a presentation is
        // handed in.
        component.setData("import QtQuick\nimport Quorvelle\nItem { required property Presentation presentation }",
                          QUrl(QStringLiteral("qrc:/test/Popover.qml")));
        screens.areas = {{QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)}};
        for (int i = 0; i < 8; ++i) {
            popovers.push_back(std::make_unique<DockPopoverController>(windows, scheduler, screens, component,
                                                                       QVariantMap{}, QSize(300, 200)));
            // Records closings alone, in the order they happen; the index is captured by value
            // because the callback outlives the loop.
            popovers.back()->onVisibilityChange = [this, i](bool visible) {
                if (!visible)
                    closed.append(i);
            };
        }
        // The panel's numeric value is used as the index, so the enum has to keep its order for
        // the numbers in the tests to hold.
        for (const Panel panel : BarPopovers::allPanels)
            set.set(panel, popovers[std::size_t(panel)].get());
        set.setNoticePanels(popovers[kBubble].get(), popovers[kInbox].get());
    }

    // Advances the fake clock by a second so that delayed steps can run, then empties the record.
    // Whatever is in closed afterwards was caused by the test itself.
    void open(const QList<int>& which)
    {
        for (const int i : which)
            popovers[std::size_t(i)]->show(bar, pellandrine::DockEdge::bottom, false);
        scheduler.advance(1000ms);
        closed.clear();
    }
    // Walks the popovers by index, so the result is in ascending order and can be compared
    // directly.
    [[nodiscard]] QList<int> shown() const
    {
        QList<int> result;
        for (std::size_t i = 0; i < popovers.size(); ++i)
            if (popovers[i]->presentation().isShown())
                result.append(int(i));
        return result;
    }

    // The engine stands before the component built on it, and both stand before the popovers that
    // use them, so they are destroyed later.
    QQmlEngine engine;
    QQmlComponent component{&engine};
    testing_support::FakeFloatingWindows windows;
    testing_support::FakeScheduler scheduler;
    testing_support::FakeScreenLayout screens;
    std::vector<std::unique_ptr<DockPopoverController>> popovers;
    BarPopovers set;
    QList<int> closed;
    const QRectF bar{420, 820, 600, 64};
};

TEST_F(BarPopoversTest, EachOperationClosesItsRowInColumnOrder)
{
    // A mistake in the inline QML, or a module that is not found, is reported here with its text
    // and not as a puzzling failure further down.
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7};
    const struct {
        const char* operation;
        std::function<void(const BarPopovers&)> run;
        // The indexes still shown after the operation; the closings expected are worked out from
        // them.
        QList<int> left;
    } cases[] = {
        {"toggle agents", [](const BarPopovers& s) { s.closeAllBut(Panel::agents); }, {0}},
        {"toggle gallery", [](const BarPopovers& s) { s.closeAllBut(Panel::customize); }, {1}},
        {"toggle assistant", [](const BarPopovers& s) { s.closeAllBut(Panel::assistant); }, {2}},
        {"toggle widget settings", [](const BarPopovers& s) { s.closeAllBut(Panel::settings); }, {3}},
        {"toggle welcome", [](const BarPopovers& s) { s.closeAllBut(Panel::welcome); }, {4}},
        {"toggle translate", [](const BarPopovers& s) { s.closeAllBut(Panel::translate); }, {5}},
        // The welcome guide stays open beside a widget's settings.
        {"widget settings", [](const BarPopovers& s) { s.closeForWidgetSettings(); }, {3, 4}},
        {"translate", [](const BarPopovers& s) { s.closeForTranslate(); }, {5}},
        {"Buddy's inbox", [](const BarPopovers& s) { s.closeForInbox(); }, {kBubble, kInbox}},
    };
    for (const auto& c : cases) {
        open(all);
        c.run(set);
        EXPECT_EQ(shown(), c.left) << c.operation;
        // Everything not left open, in ascending order. For widget settings 3 and 4 stay, so the
        // record must read 0, 1, 2, 5, 6, 7. Comparing lists and not sets checks the order as
        // well.
        QList<int> expectedClosed;
        for (const int i : all)
            if (!c.left.contains(i))
                expectedClosed.append(i);
        EXPECT_EQ(closed, expectedClosed) << c.operation;
        // Hides what the operation left open and lets the clock run, so the next row starts with
        // nothing shown.
        for (const auto& popover : popovers)
            popover->hide();
        scheduler.advance(1000ms);
    }
}

TEST_F(BarPopoversTest, PopoversNotShownAreLeftAloneAndMissingOnesAreSkipped)
{
    open({2});
    set.closeAllBut(Panel::agents);
    EXPECT_EQ(closed, QList<int>{2}); // the closed ones were not told anything

    // Buddy's popovers count only while the notice center has made them; a popover that is gone
    // counts as not there.
    BarPopovers partial;
    partial.set(Panel::welcome, popovers[4].get());
    {
        // Destroyed at the end of this block while partial still has it registered. The lookup
        // afterwards must give null and not a dangling pointer.
        auto transient = std::make_unique<DockPopoverController>(windows, scheduler, screens, component,
                                                                 QVariantMap{}, QSize(300, 200));
        partial.set(Panel::agents, transient.get());
    }
    EXPECT_EQ(partial.get(Panel::agents), nullptr);
    // Both are shown, but partial knows the welcome guide alone. Closing all but the agents panel,
    // which is gone, therefore closes 4 and leaves the bubble, which was not registered with it.
    open({4, kBubble});
    EXPECT_TRUE(partial.isOtherPanelOpen());
    partial.closeAllBut(Panel::agents);
    EXPECT_EQ(shown(), QList<int>{kBubble});
}

TEST_F(BarPopoversTest, BuddysPopoversHoldTheBarButDoNotCountAsAnotherPanel)
{
    EXPECT_FALSE(set.isOtherPanelOpen());
    EXPECT_FALSE(set.isHoldingOpen());
    // The two questions differ for these popovers: they keep the bar open but are not another
    // panel.
    for (const int bubbleOrInbox : {kBubble, kInbox}) {
        open({bubbleOrInbox});
        EXPECT_FALSE(set.isOtherPanelOpen());
        EXPECT_TRUE(set.isHoldingOpen());
        popovers[std::size_t(bubbleOrInbox)]->hide();
        scheduler.advance(1000ms);
    }
    // One panel is open at a time and hidden before the next, so each answer rests on that panel
    // alone.
    for (const Panel panel : BarPopovers::allPanels) {
        open({int(panel)});
        EXPECT_TRUE(set.isOtherPanelOpen()) << int(panel);
        EXPECT_TRUE(set.isHoldingOpen()) << int(panel);
        popovers[std::size_t(panel)]->hide();
        scheduler.advance(1000ms);
    }
    EXPECT_FALSE(set.isHoldingOpen());
}

} // namespace
