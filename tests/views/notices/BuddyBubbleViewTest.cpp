/*
 * Tests the buddy's notice bubble from its layout up to its notice center. BuddyBubbleViewTest
 * hands ready-made notice maps to the layout and checks geometry, the tail, text cutting and plain
 * text once the entrance animation has ended. A separate test compares the icon and tint chosen
 * for several rules. BuddyBubbleOnCenterTest posts real notices to a BuddyNoticeCenter over fake
 * services and checks that the view follows it and that clicks and Escape get back to it. Both
 * fixtures delete a parentless view before the objects it reads.
 */
#include "support/FakeNoticeBar.h"
#include "support/FakeNoticePopover.h"
#include "support/FakePlatform.h"
#include "support/FakeScheduler.h"
#include "support/FakeShownWindow.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "dock/Presentation.h"
#include "shell/WidgetContext.h"
#include "notices/BuddyNoticeCenter.h"
#include "dock/AppModel.h"
#include "buddy/BuddyPreferences.h"
#include "dock/AppSettings.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;
using pellandrine::AgentKind;
using pellandrine::BuddyAction;
using pellandrine::BuddyNotice;
using pellandrine::BuddyRule;

namespace {

// Builds the map that the layout takes as its notice. The title doubles as the id, so two notices
// with the same title share an id, and each action carries nothing but its title.
QVariantMap bubbleNotice(const QString& rule, const QString& title, const QString& detail, const QStringList& actions)
{
    QVariantList list;
    for (const QString& action : actions)
        list.append(QVariantMap{{QStringLiteral("title"), action}});
    return {{QStringLiteral("id"), title}, {QStringLiteral("rule"), rule}, {QStringLiteral("title"), title},
            {QStringLiteral("detail"), detail}, {QStringLiteral("actions"), list}};
}

class BuddyBubbleViewTest : public testing::Test {
protected:
    ~BuddyBubbleViewTest() override
    {
        // A view with a QObject parent is left to that parent; deleting it here too would free it
        // twice. The destructor body runs before the members are destroyed, so the view can still
        // reach its presentation.
        if (view && !view->parent())
            delete view;
    }

    // The layout for `notice`, shown and settled.
    // Built apart: the bubble's layout for notices handed to it; the popover's view is BuddyBubbleOnCenterTest below.
    QQuickItem* openLayout(const QVariantMap& notice, int more, const QVariant& tailX)
    {
        // tailX is a QVariant so that a test can pass either a number or no value at all. The
        // presentation goes in by pointer and stays owned by the fixture.
        view = harness.load(QStringLiteral("BuddyBubbleLayout"),
                            {{"notice", notice},
                             {"more", more},
                             {"tailX", tailX},
                             {"presentation", QVariant::fromValue(&presentation)}});
        if (!view)
            return nullptr;
        // The view is loaded first, so it is there when the presentation changes to shown.
        // Advancing the fake scheduler then runs what is due within 100 ms without any real
        // waiting.
        presentation.present(window, false);
        scheduler.advance(100ms);
        return view;
    }

    // Renders once the entrance has come to rest.
    void shoot(const QString& name)
    {
        // The first render puts the view in a window where its animation can run. The wait for
        // entrance to reach 1.0 is in real time, with a generous limit for slow machines, and the
        // final grab under the same name takes the picture at rest.
        ASSERT_FALSE(harness.render(view, name, QSize(340, 170), QStringLiteral("#7a8a99")).isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([this] { return view->property("entrance").toDouble() == 1.0; }, 20000));
        ASSERT_FALSE(harness.grab(name).isEmpty());
    }

    [[nodiscard]] QRectF inView(const char* name) const
    {
        // The rectangle is given in the coordinates of the bubble item, so card and tail can be
        // compared with each other directly. A missing item gives an empty rectangle at 0, 0.
        QQuickItem* item = itemNamed(view, QString::fromLatin1(name));
        return item ? item->mapRectToItem(itemNamed(view, "bubble"), item->boundingRect()) : QRectF();
    }

    // The presentation is built on the scheduler, so the scheduler has to be declared before it.
    FakeScheduler scheduler;
    FakeShownWindow window;
    Presentation presentation{scheduler};
    // Made last and so destroyed first: the view goes before the objects it reads.
    ViewHarness harness;
    // Set by openLayout(). Tests that go through several cases must delete the old view before
    // calling it again, since the pointer is simply overwritten.
    QQuickItem* view = nullptr;
};

TEST_F(BuddyBubbleViewTest, AgentNeedingInputShowsTwoActionsTheCountAndACentredTail)
{
    // The picture is 340 wide, so a tailX of 170 asks for a tail in the middle. The count of 2 is
    // what becomes "+2 more" below.
    ASSERT_NE(openLayout(bubbleNotice("agentNeedsInput", "Cursor needs your input",
                                      "shop · Waiting for approval to run the migration", {"Open", "Snooze 15 min"}),
                         2, 170.0),
              nullptr)
        << harness.messages().join('\n').toStdString();
    // Has to come before any measuring: until the entrance has finished, positions and opacity may
    // still be changing.
    shoot(QStringLiteral("bubble-needs-input"));

    QQuickItem* prominent = itemNamed(view, "noticeAction0");
    QQuickItem* quiet = itemNamed(view, "noticeAction1");
    ASSERT_TRUE(prominent && quiet);
    EXPECT_TRUE(itemWithText(prominent, "Open"));
    EXPECT_TRUE(itemWithText(quiet, "Snooze 15 min"));
    EXPECT_EQ(REQUIRED(itemWithText(prominent, "Open"))->property("color").value<QColor>(), QColor("black"));
    EXPECT_EQ(prominent->height(), 24);
    EXPECT_TRUE(REQUIRED(itemWithText(view, "+2 more"))->isVisible());

    const QRectF card = inView("card");
    const QRectF tail = inView("tail");
    // With 300 of the 340 taken by the card, 20 is left on either side, which puts its middle at
    // 20 + 150 = 170.
    EXPECT_EQ(card.width(), 300);
    // The bubble stands on the popover's bottom edge; the tail under the card's middle.
    EXPECT_NEAR(view->mapFromItem(itemNamed(view, "bubble"), QPointF(0, tail.bottom())).y(), 170, 0.5);
    // The tail begins where the card ends. A gap would make it float, and an overlap would hide
    // part of it.
    EXPECT_NEAR(tail.top(), card.bottom(), 0.5);
    EXPECT_NEAR(tail.center().x(), card.center().x(), 0.5);
    EXPECT_EQ(REQUIRED(itemNamed(view, "tail"))->opacity(), 1);

    // The tail in the picture: the surface colour just under the card's middle, not beside it.
    const QImage image = view->window()->grabWindow();
    // The sample point lies 2 below the top of the tail, on its centre line, and is converted from
    // bubble to view coordinates because the picture covers the view.
    const QPoint tip = view->mapFromItem(itemNamed(view, "bubble"), QPointF(tail.center().x(), tail.top() + 2)).toPoint();
    EXPECT_LT(qGray(image.pixel(tip)), 40);
    // At the same height but 30 to the right there should be only background. The backdrop #7a8a99
    // has a grey value of 134, far above the limit of 60, while the tail's surface has to stay
    // below 40.
    EXPECT_GT(qGray(image.pixel(tip + QPoint(30, 0))), 60);
}

TEST_F(BuddyBubbleViewTest, TheTailMovesWithTailXAndHidesWithoutIt)
{
    const struct {
        const char* shot;
        QVariant tailX;
        // The expected distance of the tail's middle from the card's. As the card's middle is at
        // 170, a tailX of 120 gives 120 - 170 = -50. Without a tailX the tail rests at the middle
        // and is hidden by its opacity alone.
        double offset;
        double opacity;
    } cases[] = {
        {"bubble-tail-120", 120.0, -50, 1},
        {"bubble-no-tail", QVariant(), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        // Frees the view of the previous case. On the first pass the pointer is still null and
        // nothing happens.
        if (view && !view->parent())
            delete view;
        ASSERT_NE(openLayout(bubbleNotice("agentFinished", "Claude Code finished", "pellandrine · 4 min", {"Open"}),
                             0, c.tailX),
                  nullptr);
        shoot(QString::fromLatin1(c.shot));
        EXPECT_NEAR(inView("tail").center().x() - inView("card").center().x(), c.offset, 0.5);
        // The tail item stays in the tree in both cases, so it is the opacity that tells whether
        // it can be seen.
        EXPECT_EQ(REQUIRED(itemNamed(view, "tail"))->opacity(), c.opacity);
        // The card stays centred at the bottom either way.
        EXPECT_NEAR(view->mapFromItem(itemNamed(view, "card"), QPointF(150, 0)).x(), 170, 0.5);
    }
}

TEST_F(BuddyBubbleViewTest, NoticesOfEachKindRenderTheirTextsAsPlainText)
{
    // The order of the rows matters at the end: the checks after the loop read the view that the
    // last row leaves behind, so bubble-only-count has to stay last.
    const struct {
        const char* shot;
        QVariantMap notice;
        int more;
    } cases[] = {
        {"bubble-finished", bubbleNotice("agentFinished", "Claude Code finished", "pellandrine · ran 12 min", {"Open"}),
         0},
        {"bubble-claude-limit",
         bubbleNotice("claudeLimit", "Claude limit at 90%", "Resets at 14:00", {"Snooze 60 min"}), 0},
        {"bubble-away-digest",
         bubbleNotice("awayDigest", "While you were away",
                      "Claude Code: Finished after 12 min · Codex: Needs your input · +1 more", {"Show"}),
         0},
        {"bubble-long-title",
         bubbleNotice("agentStopped",
                      "<b>A project</b> whose name goes on and on, long enough to need a third line in the bubble "
                      "and then some more",
                      "A detail that is long as well, written by another tool's log: it should be cut after its "
                      "second line like the title, whatever follows it here",
                      {}),
         0},
        {"bubble-only-count", bubbleNotice("water", "Time for water", "2 glasses today", {}), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        if (view && !view->parent())
            delete view;
        ASSERT_NE(openLayout(c.notice, c.more, 170.0), nullptr) << harness.messages().join('\n').toStdString();
        shoot(QString::fromLatin1(c.shot));
        QQuickItem* title = itemNamed(view, "title");
        QQuickItem* detail = itemNamed(view, "detail");
        ASSERT_TRUE(title && detail);
        // Titles and details can hold text from other tools, such as the tags in the long title.
        // PlainText makes them appear as typed instead of being read as markup.
        EXPECT_EQ(title->property("textFormat").toInt(), int(Qt::PlainText));
        EXPECT_EQ(detail->property("textFormat").toInt(), int(Qt::PlainText));
        // At most two lines each.
        EXPECT_LE(title->property("lineCount").toInt(), 2);
        EXPECT_LE(detail->property("lineCount").toInt(), 2);
        // Works out at 39. It bounds the item's real height, so a title that reports two lines but
        // still takes up more room fails too.
        EXPECT_LE(title->height(), 2 * 13 * 1.5);
        // The long texts are cut, not shown whole.
        const bool isLong = QString::fromLatin1(c.shot) == QStringLiteral("bubble-long-title");
        // Checked in both directions: the long title must be cut, and the short ones must not be.
        // For the detail, only the long case is checked, so a cut detail in another row goes
        // unnoticed here.
        EXPECT_EQ(title->property("truncated").toBool(), isLong);
        if (isLong) {
            EXPECT_TRUE(detail->property("truncated").toBool());
        }
    }
    // Without actions, the count stands alone in the row.
    EXPECT_TRUE(REQUIRED(itemWithText(view, "+3 more"))->isVisible());
    // The view still shows the water notice, which was given no actions and a count of 3.
    EXPECT_EQ(itemNamed(view, "noticeAction0"), nullptr);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The three usage rules share one gauge symbol and differ only by tint: claudeLimit has a colour
// of its own, while codexSession and codexWeek have the same one. The other two rows show that
// rules not tied to a tool take a symbol and colour for their meaning.
TEST(NoticeIconTest, AIToolRulesTakeTheirToolsColours)
{
    const struct {
        const char* rule;
        QString symbol;
        QColor tint;
    } cases[] = {
        {"claudeLimit", QStringLiteral("gauge.with.dots.needle.67percent"), QColor::fromRgbF(0.85f, 0.47f, 0.34f)},
        {"codexSession", QStringLiteral("gauge.with.dots.needle.67percent"), QColor::fromRgbF(0.06f, 0.73f, 0.56f)},
        {"codexWeek", QStringLiteral("gauge.with.dots.needle.67percent"), QColor::fromRgbF(0.06f, 0.73f, 0.56f)},
        {"agentNeedsInput", QStringLiteral("hand.raised.fill"), QColor(QStringLiteral("#ff9f0a"))},
        {"batteryCritical", QStringLiteral("battery.0percent"), QColor(QStringLiteral("#ff453a"))},
    };
    ViewHarness harness;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        QQuickItem* icon = harness.load(QStringLiteral("NoticeIcon"), {{"rule", QString::fromLatin1(c.rule)}});
        ASSERT_NE(icon, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(icon->property("symbol").toString(), c.symbol);
        // rgb() reduces both colours to 8 bits a channel and leaves alpha out. A red of 0.85
        // becomes 217 on both sides, so tiny differences in how the fraction was stored do not
        // matter.
        EXPECT_EQ(icon->property("tint").value<QColor>().rgb(), c.tint.rgb());
        delete icon;
    }
}

// The view on a real center: what it shows follows the center, and its controls reach it.
class BuddyBubbleOnCenterTest : public testing::Test {
protected:
    BuddyBubbleOnCenterTest()
    {
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        context = std::make_unique<WidgetContext>(*model);
        // The center is built last, since it takes the context's notice sources and both settings
        // objects. The time zone is fixed to UTC so that results do not depend on the machine
        // running the test.
        center = std::make_unique<BuddyNoticeCenter>(
            context->noticeSources(), settings, buddySettings, std::make_unique<FakeNoticeBar>(),
            BuddyNoticeCenter::Services{fakes.clock(), fakes.scheduler(), fakes.defaults(), fakes.workspace(), {},
                                        nullptr, QTimeZone::utc()});
        auto popover = std::make_unique<FakeNoticePopover>();
        // The raw pointer is taken before the popover is moved into the center. From then on the
        // center owns it, so bubble may be used only while the center exists.
        bubble = popover.get();
        center->setBubblePanel(std::move(popover));
    }
    ~BuddyBubbleOnCenterTest() override
    {
        if (view && !view->parent())
            delete view;
    }

    // Each member uses ones declared above it: both settings objects read the fakes' defaults, and
    // the center refers to the settings. The harness comes after the center and is therefore
    // destroyed before it.
    TempHome home;
    FakePlatform fakes{home};
    AppSettings settings{fakes.defaults()};
    BuddyPreferences buddySettings{fakes.defaults()};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    std::unique_ptr<BuddyNoticeCenter> center;
    FakeNoticePopover* bubble = nullptr;
    ViewHarness harness;
    QQuickItem* view = nullptr;
};

TEST_F(BuddyBubbleOnCenterTest, EmptyUntilANoticeThenEscapeAndTheButtonsReachTheCenter)
{
    // The bubble's view as the bar's popover builds it; the center's own handle on the popover is
    // a fake that records what it is told.
    view = harness.loadPopover(QStringLiteral("BuddyBubbleView"), {{"center", QVariant::fromValue(center.get())}},
                               BuddyNoticeCenter::bubbleSize, fakes.scheduler());
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(view, QStringLiteral("bubble-view-empty"), QSize(340, 170)).isEmpty());
    // With nothing posted yet, the view loads and renders but creates no card at all.
    EXPECT_EQ(itemNamed(view, "card"), nullptr);

    // Codex is marked as installed before the notice is posted, so that its open action has an
    // application to launch.
    fakes.workspace().installed = {AgentKind(AgentKind::codex).bundleID()};
    center->post(BuddyNotice(QStringLiteral("n1"), BuddyRule::agentStopped, QStringLiteral("Codex stopped"),
                             QStringLiteral("infra"), {BuddyAction::openAgent(AgentKind::codex)}, std::nullopt,
                             fakes.clock().now(), std::nullopt));
    // The view follows the center through its event loop, so the card need not exist as soon as
    // post() returns.
    ASSERT_TRUE(QTest::qWaitFor([this] { return itemNamed(view, "card") != nullptr; }, 20000));
    EXPECT_TRUE(itemWithText(view, "Codex stopped"));
    EXPECT_TRUE(bubble->shown);

    // The prominent button performs the notice's first action.
    QQuickItem* open = itemNamed(view, "noticeAction0");
    ASSERT_TRUE(open);
    // The press lands near the button's top left corner, not on its label, so the button's whole
    // area has to react.
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, open->mapToScene(QPointF(5, 5)).toPoint());
    // The complete list is compared, so a second launch from the same click would fail as well.
    EXPECT_EQ(fakes.workspace().launched, QStringList{AgentKind(AgentKind::codex).bundleID()});
    // Performing the action has to close the bubble too, without a separate dismissal.
    EXPECT_FALSE(bubble->shown);

    // Escape closes like the close button.
    center->post(BuddyNotice(QStringLiteral("n2"), BuddyRule::agentNeedsInput, QStringLiteral("Cursor needs you"),
                             QString(), {}, std::nullopt, fakes.clock().now(), std::nullopt));
    // Waits for the new text and not just for a card, because a card left over from the first
    // notice would satisfy that too early.
    ASSERT_TRUE(QTest::qWaitFor([this] { return itemWithText(view, "Cursor needs you") != nullptr; }, 20000));
    ASSERT_TRUE(bubble->shown);
    // Looked up again after the wait, since the card found for the first notice may no longer
    // exist.
    QQuickItem* card = itemNamed(view, "card");
    // The second notice has no actions, so this click on the card cannot perform one. Escape is
    // then sent to the window, which passes keys to its focused item wherever the pointer is.
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, card->mapToScene(QPointF(60, 10)).toPoint());
    QTest::keyClick(view->window(), Qt::Key_Escape);
    EXPECT_FALSE(bubble->shown);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
