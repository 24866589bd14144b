#include "support/FakeAgentReader.h"
#include "support/FakePlatform.h"
#include "support/FakeScheduler.h"
#include "support/ItemTree.h"
#include "support/OpenPopups.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "agents/AgentsModel.h"
#include "dock/DockPopoverController.h"
#include "dock/kit/IconImageProvider.h"
#include "dock/kit/AppIcons.h"
#include "agents/AgentsPreferences.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QSet>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;
using pellandrine::AgentKind;
using pellandrine::AgentSession;
using pellandrine::AgentStatus;

namespace {

// Shown, and seen: the item and all its parents are visible and not transparent.
bool isSeen(QQuickItem* item)
{
    for (; item; item = item->parentItem())
        if (!item->isVisible() || item->opacity() < 0.01)
            return false;
    return true;
}

double effectiveOpacity(QQuickItem* item)
{
    double opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// What the panel's items show: each one's opacity and the place of its middle in the scene (a
// working row's spinner turns for ever about its middle).
QList<qreal> looks(QQuickItem* item)
{
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QList<qreal> out { item->opacity(), at.x(), at.y() };
    for (QQuickItem* child : item->childItems())
        out += looks(child);
    return out;
}

// Waits until the panel's entrance is over: its title seen and the panel standing still. The
// entrance and the rows' cascade run on springs, whose settling takes a loaded machine longer than
// a quiet one. The animations move on at every turn of the event loop, so two looks a third of a
// second apart read the same only once they are over (the longest pause of the cascade is shorter
// than that); the title first, as the entrance begins a moment after the panel is loaded. False
// when it never did.
bool entranceOver(QQuickItem* view)
{
    if (!QTest::qWaitFor(
            [view] {
                QQuickItem* title = itemWithText(view, "AI Agents");
                return title && isSeen(title);
            },
            20000))
        return false;
    QList<qreal> before = looks(view);
    for (QDeadlineTimer deadline(20000); !deadline.hasExpired();) {
        // Still when two readings this far apart agree.
        QTest::qWait(300);
        QList<qreal> now = looks(view);
        if (now == before)
            return true;
        before = std::move(now);
    }
    return false;
}

class AgentsPanelViewTest : public testing::Test {
protected:
    AgentsPanelViewTest()
    {
        fakes.appIconSource().installSquare("cursor", QColor("#3a7bd5"));
        fakes.appIconSource().installSquare("claude-desktop", QColor("#d97757"));
        harness.engine().addImageProvider(IconImageProvider::appProviderId, new IconImageProvider(icons));
    }
    ~AgentsPanelViewTest() override
    {
        if (view && !view->parent())
            delete view;
    }

    // The agents popover over `agents` as the bar makes it, opened (the rows not in yet).
    QQuickItem* loadPanel(AgentsModel& agents)
    {
        view = harness.loadPopover(QStringLiteral("AgentsPanelView"), {{"agents", QVariant::fromValue(&agents)}},
                                   QSize(620, 320), scheduler, [this](bool shown) { dismissals += shown ? 0 : 1; });
        return view;
    }
    // Closes the popover until it has left the screen, which takes its view with it.
    void closePanel()
    {
        harness.popover()->hide();
        scheduler.advance(1000ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view = nullptr;
    }

    AgentSession session(const QString& id, AgentKind kind, const QString& title, AgentStatus status,
                         std::optional<QString> project, std::optional<QString> detail, qint64 secondsAgo)
    {
        return AgentSession{id, kind, title, std::move(project), std::move(detail), status,
                            fakes.clock().now().addSecs(-secondsAgo)};
    }

    // Loads the panel over the model holding `sessions`, opened and settled.
    QQuickItem* openPanel(const QList<AgentSession>& sessions)
    {
        reader->answer = sessions;
        model.refresh();
        if (!QTest::qWaitFor([this] { return !model.isRefreshing(); }, 5000))
            return nullptr;
        if (!loadPanel(model))
            return nullptr;
        scheduler.advance(100ms);
        return entranceOver(view) ? view : nullptr;
    }

    TempHome home;
    FakePlatform fakes{home};
    AppIcons icons{fakes.appIconSource()};
    AgentsPreferences settings{fakes.defaults()};
    std::shared_ptr<FakeAgentReader> reader = std::make_shared<FakeAgentReader>();
    AgentsModel model{settings,
                      AgentsModel::Services{*fakes.platform.paths, fakes.clock(), fakes.scheduler(), fakes.notifications(),
                                            fakes.workspace()},
                      pellandrine::AgentReaderList{reader}};
    FakeScheduler scheduler;
    int dismissals = 0;
    // Made last and so destroyed first: the view goes before the objects it reads.
    ViewHarness harness;
    QQuickItem* view = nullptr;
};

TEST_F(AgentsPanelViewTest, EmptyShowsTheZeroCountsAndTheEmptyState)
{
    ASSERT_NE(openPanel({}), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->size(), QSizeF(620, 320));
    EXPECT_TRUE(isSeen(itemWithText(view, "AI Agents")));
    EXPECT_TRUE(isSeen(itemWithText(view, "0 working")));
    EXPECT_TRUE(isSeen(itemWithText(view, "0 done")));
    EXPECT_FALSE(isSeen(itemWithText(view, "0 need you")));
    EXPECT_TRUE(isSeen(itemWithText(view, "No agent activity")));
    EXPECT_TRUE(isSeen(itemWithText(view, "Sessions from the last 6 hours appear here.")));
    EXPECT_FALSE(harness.render(view, "agents-empty", QSize(620, 320), "#7a8a99").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(AgentsPanelViewTest, SessionsInTwoColumnsWithPillsAgesAndDimmedIdleRows)
{
    ASSERT_NE(openPanel({session("cursor:1", AgentKind::cursor, "Refactor the payment flow", AgentStatus::needsInput,
                                 QStringLiteral("shop"), QStringLiteral("Waiting for approval"), 40),
                         session("claude:1", AgentKind::claudeCode, "Fix the flaky login test", AgentStatus::working,
                                 QStringLiteral("pellandrine"), QStringLiteral("Bash"), 75),
                         session("codex:1", AgentKind::codex,
                                 "A very long title that goes on and on and cannot possibly fit on one line",
                                 AgentStatus::working, QStringLiteral("infra"), std::nullopt, 300),
                         session("antigravity:1", AgentKind::antigravity, "Write the release notes",
                                 AgentStatus::finished, std::nullopt, std::nullopt, 3 * 3600 + 60),
                         session("claude:2", AgentKind::claudeCode, "Old investigation", AgentStatus::idle,
                                 QString(), QStringLiteral("Done"), 5 * 3600)}),
              nullptr)
        << harness.messages().join('\n').toStdString();

    EXPECT_TRUE(isSeen(itemWithText(view, "1 need you")));
    EXPECT_TRUE(isSeen(itemWithText(view, "2 working")));
    EXPECT_TRUE(isSeen(itemWithText(view, "1 done")));
    EXPECT_FALSE(isSeen(itemWithText(view, "No agent activity")));

    EXPECT_TRUE(isSeen(itemWithText(view, "Cursor · shop · Waiting for approval")));
    EXPECT_TRUE(isSeen(itemWithText(view, "Antigravity")));
    EXPECT_TRUE(isSeen(itemWithText(view, "Claude Code ·  · Done")));
    EXPECT_TRUE(isSeen(itemWithText(view, "Needs you")));
    EXPECT_TRUE(isSeen(itemWithText(view, "Done")));
    EXPECT_TRUE(isSeen(itemWithText(view, "40s ago")));
    EXPECT_TRUE(isSeen(itemWithText(view, "3h ago")));
    EXPECT_EQ(itemsWithText(view, "Working").size(), 2);

    // The idle row is dimmed, the others are not.
    EXPECT_NEAR(effectiveOpacity(itemWithText(view, "Idle")), 0.55, 0.01);
    EXPECT_NEAR(effectiveOpacity(itemWithText(view, "Done")), 1.0, 0.01);

    EXPECT_FALSE(harness.render(view, "agents-sessions", QSize(620, 320), "#7a8a99").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();

    // Two columns: the first two rows side by side, the third below the first.
    QQuickItem* first = itemWithText(view, "Refactor the payment flow");
    QQuickItem* second = itemWithText(view, "Fix the flaky login test");
    QQuickItem* third = itemWithText(view, "A very long title that goes on and on and cannot possibly fit on one line");
    ASSERT_TRUE(first && second && third);
    const QPointF a = first->mapToItem(view, QPointF());
    const QPointF b = second->mapToItem(view, QPointF());
    const QPointF c = third->mapToItem(view, QPointF());
    EXPECT_NEAR(a.y(), b.y(), 0.5);
    EXPECT_GT(b.x(), 310);
    EXPECT_NEAR(c.x(), a.x(), 0.5);
    EXPECT_GT(c.y(), a.y() + 40);
    // Long titles are cut to one line inside their column.
    EXPECT_LE(third->width(), 300);
    EXPECT_LT(third->height(), 20);

    // A click on a row brings its tool forward.
    fakes.workspace().running = {"cursor"};
    QQuickWindow* shown = view->window();
    ASSERT_NE(shown, nullptr);
    QTest::mouseClick(shown, Qt::LeftButton, {}, first->mapToScene(QPointF(20, 8)).toPoint());
    EXPECT_EQ(fakes.workspace().activated, QStringList({"cursor"}));
}

// Claude Code has no desktop entry on Linux and the others may not be installed: each kind then
// shows a symbol of our own in its own colour, so the rows and the bar's tiles tell agents apart;
// a long title takes the row's width and is whole in its tooltip.
TEST_F(AgentsPanelViewTest, EachAgentKindHasAnIconOfItsOwnAndLongTitlesTheRowsWidth)
{
    fakes.appIconSource().installed.clear();
    fakes.appIconSource().installSquare("cursor", QColor("#3a7bd5"));
    const QString longTitle = QStringLiteral("Migrate the billing service to the new event bus and retire the cron jobs");
    ASSERT_NE(openPanel({session("claude:1", AgentKind::claudeCode, longTitle, AgentStatus::needsInput,
                                 QStringLiteral("billing"), QStringLiteral("Edit"), 30),
                         session("codex:1", AgentKind::codex, "Speed up the test suite", AgentStatus::working,
                                 QStringLiteral("api"), std::nullopt, 90),
                         session("cursor:1", AgentKind::cursor, "Tidy the settings page", AgentStatus::working,
                                 QStringLiteral("web"), std::nullopt, 200),
                         session("antigravity:1", AgentKind::antigravity, "Draft the onboarding emails",
                                 AgentStatus::finished, std::nullopt, std::nullopt, 600)}),
              nullptr)
        << harness.messages().join('\n').toStdString();

    const QList<QQuickItem*> icons = itemsNamed(view, "agentIcon");
    ASSERT_EQ(icons.size(), 4);
    QSet<QString> symbols;
    QSet<QRgb> colors;
    for (QQuickItem* icon : icons) {
        const QString kind = icon->property("kind").toString();
        if (kind == "cursor") {
            // The desktop's own icon wins where there is one.
            EXPECT_FALSE(icon->property("showsFallbackSymbol").toBool());
            continue;
        }
        EXPECT_TRUE(icon->property("showsFallbackSymbol").toBool()) << kind.toStdString();
        symbols.insert(icon->property("fallbackSymbol").toString());
        colors.insert(icon->property("fallbackColor").value<QColor>().rgb());
    }
    EXPECT_EQ(symbols.size(), 3);
    EXPECT_EQ(colors.size(), 3);

    // The long title takes all the row leaves between the icon and the status pill, and is cut
    // only there.
    QQuickItem* title = itemWithText(view, longTitle);
    ASSERT_NE(title, nullptr);
    QQuickItem* row = title->parentItem()->parentItem();
    QQuickItem* pill = REQUIRED(itemWithText(row, "Needs you"))->parentItem()->parentItem();
    const QRectF titleFrame = title->mapRectToItem(row, QRectF(0, 0, title->width(), title->height()));
    const QRectF pillFrame = pill->mapRectToItem(row, QRectF(0, 0, pill->width(), pill->height()));
    EXPECT_NEAR(titleFrame.left(), 10 + 30 + 10, 0.5);
    EXPECT_NEAR(titleFrame.right(), pillFrame.left() - 4, 0.5);
    EXPECT_TRUE(title->property("truncated").toBool());

    // Hovering the row shows the whole title.
    EXPECT_FALSE(harness.render(view, "agents-four-kinds", QSize(620, 320), "#7a8a99").isEmpty());
    QQuickWindow* shown = view->window();
    ASSERT_NE(shown, nullptr);
    QObject* tipObject = row->findChild<QObject*>("titleTip");
    ASSERT_NE(tipObject, nullptr);
    QTest::mouseMove(shown, title->mapToScene(QPointF(30, 8)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tipObject->property("opened").toBool(); }, 3000));
    EXPECT_EQ(tipObject->property("text").toString(), longTitle);
    // A picture once the tooltip has faded in.
    QTest::qWait(200);
    EXPECT_FALSE(harness.grab("agents-four-kinds-title-tooltip").isEmpty());
    EXPECT_TRUE(popupsThatDoNotFit(*shown).isEmpty()) << popupsThatDoNotFit(*shown).join('\n').toStdString();
    QTest::mouseMove(shown, QPoint(600, 20));
    closePanel();

    // The bar's tiles take the same icons.
    // Built apart: the bar's agent tiles over the panel's model, without the rest of a bar.
    QQuickItem* bar = harness.load(QStringLiteral("AgentsGroup"), {{"agents", QVariant::fromValue(&model)}});
    ASSERT_NE(bar, nullptr) << harness.messages().join('\n').toStdString();
    view = bar;
    EXPECT_EQ(itemsNamed(bar, "agentIcon").size(), 4);
    EXPECT_FALSE(harness.render(bar, "agents-tiles-four-kinds", QSize(360, 72), "#6e7b8b").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The road from a log to the views: a Claude Code session whose last turn was closed by a
// stop_hook_summary line, as current versions write it, shows finished in the popover and the bar.
TEST_F(AgentsPanelViewTest, AClaudeCodeTurnClosedByTheStopHookShowsDoneInGreen)
{
    QFile log(home.path(".claude/projects/-home-me-shop/5b0e6c1e-8d9a-4f57-9a51-2f4c0c1d2e3f.jsonl"));
    ASSERT_TRUE(QDir().mkpath(home.path(".claude/projects/-home-me-shop")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write(R"({"type":"user","cwd":"/home/me/shop","message":{"role":"user","content":"make the tests pass"}}
{"type":"assistant","cwd":"/home/me/shop","message":{"stop_reason":null,"content":[{"type":"text","text":"All green."}]}}
{"type":"progress","cwd":"/home/me/shop","data":{"type":"hook_progress","hookEvent":"Stop"}}
{"type":"system","subtype":"stop_hook_summary","cwd":"/home/me/shop","hookCount":1}
)");
    log.close();
    ASSERT_TRUE(log.open(QIODevice::ReadWrite));
    ASSERT_TRUE(log.setFileTime(fakes.clock().now().addSecs(-20), QFileDevice::FileModificationTime));
    log.close();

    AgentsModel fromLogs{settings,
                         AgentsModel::Services{*fakes.platform.paths, fakes.clock(), fakes.scheduler(), fakes.notifications(),
                                               fakes.workspace()},
                         AgentsModel::defaultReaders()};
    fromLogs.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fromLogs.isRefreshing(); }, 5000));
    ASSERT_EQ(fromLogs.finishedCount(), 1);

    ASSERT_NE(loadPanel(fromLogs), nullptr) << harness.messages().join('\n').toStdString();
    scheduler.advance(100ms);
    ASSERT_TRUE(entranceOver(view));
    EXPECT_TRUE(isSeen(itemWithText(view, "1 done")));
    EXPECT_TRUE(isSeen(itemWithText(view, "0 working")));
    EXPECT_TRUE(isSeen(itemWithText(view, "Claude Code · shop · Done")));
    EXPECT_TRUE(isSeen(itemWithText(view, "Done")));
    EXPECT_TRUE(isSeen(itemWithText(view, "20s ago")));
    EXPECT_FALSE(harness.render(view, "agents-claude-finished", QSize(620, 320), "#7a8a99").isEmpty());
    closePanel();

    // Built apart: the bar's agent tiles over the panel's model, without the rest of a bar.
    QQuickItem* bar = harness.load(QStringLiteral("AgentsGroup"), {{"agents", QVariant::fromValue(&fromLogs)}});
    ASSERT_NE(bar, nullptr) << harness.messages().join('\n').toStdString();
    view = bar;
    const QList<QQuickItem*> tiles = itemsNamed(bar, "agentTile");
    ASSERT_EQ(tiles.size(), 1);
    QQuickItem* dot = itemNamed(tiles.first(), "statusDot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->property("color").value<QColor>(), QColor("#30d158"));
    EXPECT_TRUE(isSeen(itemWithText(bar, "shop")));
    EXPECT_FALSE(harness.render(bar, "agents-tile-claude-finished", QSize(136, 72), "#6e7b8b").isEmpty());
    // Before the model it reads, which this test made.
    delete bar;
    view = nullptr;
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(AgentsPanelViewTest, RowsComeInWithTheContentAndLeaveWithIt)
{
    QList<AgentSession> many;
    for (int i = 0; i < 12; ++i)
        many.append(session(QStringLiteral("codex:%1").arg(i), AgentKind::codex, QStringLiteral("Task %1").arg(i),
                            AgentStatus::finished, std::nullopt, std::nullopt, 60 + i));
    reader->answer = many;
    model.refresh();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !model.isRefreshing(); }, 5000));
    ASSERT_NE(loadPanel(model), nullptr) << harness.messages().join('\n').toStdString();
    // Shown, but the content's turn has not come: the rows wait out of sight (the time given to an
    // entrance that must not start).
    QTest::qWait(50);
    EXPECT_NEAR(effectiveOpacity(itemWithText(view, "Task 0")), 0, 0.01);
    scheduler.advance(100ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return effectiveOpacity(itemWithText(view, "Task 11")) > 0.99; }, 3000));

    harness.popover()->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return effectiveOpacity(itemWithText(view, "Task 0")) < 0.01; }, 3000));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(AgentsPanelViewTest, EscapeAndTheCloseButtonDismiss)
{
    ASSERT_NE(openPanel({}), nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(view, "agents-escape", QSize(620, 320)).isEmpty());
    QQuickWindow* shown = view->window();
    shown->requestActivate();
    QTest::keyClick(shown, Qt::Key_Escape);
    EXPECT_EQ(dismissals, 1);
    // Opened again before it has gone: the same view, and its close button closes it once more.
    EXPECT_EQ(harness.showPopover(), view);
    scheduler.advance(100ms);
    // The close button sits 14 points in from the top right corner.
    QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(620 - 14 - 14, 14 + 14));
    EXPECT_EQ(dismissals, 2);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
