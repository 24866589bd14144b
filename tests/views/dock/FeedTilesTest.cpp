#include "support/FakeAgentReader.h"
#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "agents/AgentsModel.h"
#include "agents/AgentsPreferences.h"
#include "clipboard/ClipboardModel.h"
#include "clipboard/ClipboardPreferences.h"
#include "shell/WidgetContext.h"
#include "dock/kit/IconImageProvider.h"
#include "dock/kit/AppIcons.h"
#include "dock/AppModel.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace quorvelle;
using namespace testing_support;
using pellandrine::AgentKind;
using pellandrine::AgentSession;
using pellandrine::AgentStatus;

namespace {

QQuickItem* first(QQuickItem* root, const QString& name)
{
    return itemNamed(root, name);
}

// Shown tiles, left to right (top to bottom when stacked).
QList<QQuickItem*> shownTiles(QQuickItem* root)
{
    QList<QQuickItem*> tiles;
    for (QQuickItem* tile : itemsNamed(root, QStringLiteral("agentTile")))
        if (tile->isVisible())
            tiles.append(tile);
    std::sort(tiles.begin(), tiles.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->x() + a->y() < b->x() + b->y();
    });
    return tiles;
}

class FeedTilesTest : public testing::Test {
protected:
    FeedTilesTest()
    {
        fakes.appIconSource().installSquare("cursor", QColor("#3a7bd5"));
        fakes.appIconSource().installSquare("claude-desktop", QColor("#d97757"));
        harness.engine().addImageProvider(IconImageProvider::appProviderId, new IconImageProvider(icons));
        context.setClipboard(clipboard);
        context.setAgents(&agents);
        context.registerAction("clipboard.toggle", [this](const QVariantList&) { ++clipboardToggles; });
        context.registerAction("agents.toggle", [this](const QVariantList&) { ++agentsToggles; });
    }
    // Loads the kind's tile and shows it in a window of its own size, so that it can be clicked;
    // the window lives until the next tile is shown.
    QQuickItem* tile(const QString& widget, const QString& screenshot, bool isHorizontal = true)
    {
        view = harness.load(QStringLiteral("WidgetView"), {{"widget", widget},
                                                           {"context", QVariant::fromValue(&context)},
                                                           {"isHorizontal", isHorizontal}});
        if (!view)
            return nullptr;
        const QSize size(int(view->implicitWidth()), int(view->implicitHeight()));
        view->setSize(size);
        return harness.render(view, screenshot, size).isEmpty() ? nullptr : view;
    }
    // The shown tile as it is now, after a change, in a window resized to its new size.
    void regrab(const QString& screenshot)
    {
        const QSize size(int(view->implicitWidth()), int(view->implicitHeight()));
        view->setSize(size);
        view->window()->resize(size);
        // A frame at the new size before the picture.
        QTest::qWait(50);
        EXPECT_FALSE(harness.grab(screenshot).isEmpty());
    }
    QString text(const QString& name) const
    {
        QQuickItem* item = first(view, name);
        return item ? item->property("text").toString() : QString();
    }
    bool publish(const QList<AgentSession>& sessions, int settleMs = 400)
    {
        reader->answer = sessions;
        agents.refresh();
        const bool done = QTest::qWaitFor([this] { return !agents.isRefreshing(); }, 5000);
        if (settleMs > 0) {
            // Time for a movement that the tiles must not make.
            QTest::qWait(settleMs);
            EXPECT_TRUE(tilesStandStill()) << "the tiles kept moving";
        }
        return done;
    }
    // Waits until no tile moves, fades or scales over three looks 50 ms apart: on a loaded machine a
    // fixed wait can end in the middle of the tiles' moves.
    bool tilesStandStill()
    {
        // Before the first tile is made there is nothing to watch.
        if (!view)
            return true;
        const auto look = [this] {
            QList<qreal> figures{view->implicitWidth(), view->implicitHeight()};
            for (QQuickItem* tile : itemsNamed(view, QStringLiteral("agentTile")))
                figures << (tile->isVisible() ? 1 : 0) << tile->x() << tile->y() << tile->opacity() << tile->scale();
            return figures;
        };
        QList<qreal> last = look();
        int same = 0;
        for (int i = 0; i < 200 && same < 3; ++i) {
            // One look at the tiles' places, a moment apart from the last.
            QTest::qWait(50);
            const QList<qreal> now = look();
            same = now == last ? same + 1 : 0;
            last = now;
        }
        return same >= 3;
    }
    AgentSession session(const QString& id, AgentKind kind, AgentStatus status, std::optional<QString> project)
    {
        return AgentSession{id, kind, "Task " + id, std::move(project), std::nullopt, status, fakes.clock().now()};
    }
    void click(QQuickItem* item)
    {
        // A pointer resting on a tile opens its tooltip after 0.6 s (a wait on a loaded machine
        // lasts that long), and in a window of the tiles' own size the tooltip lies over them and
        // takes the click. The pointer leaves first, as a hand moving to the next tile does.
        QTest::mouseMove(item->window(), QPoint(-10, -10));
        // The pointer's leave is handled before the click.
        QTest::qWait(100);
        QTest::mouseClick(item->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        // The click's handlers run before the caller looks.
        QTest::qWait(50);
    }

    TempHome home;
    FakePlatform fakes{home};
    AppIcons icons{fakes.appIconSource()};
    ClipboardPreferences clipboardSettings{fakes.defaults()};
    AgentsPreferences agentsSettings{fakes.defaults()};
    const Platform& p = fakes.platform;
    AppModel model{AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem}};
    ClipboardModel clipboard{ClipboardModel::Services{*p.paths, fakes.log(), fakes.clock(), fakes.scheduler(),
                                                      fakes.pasteboard(), "quorvelle"},
                             clipboardSettings};
    std::shared_ptr<FakeAgentReader> reader = std::make_shared<FakeAgentReader>();
    AgentsModel agents{agentsSettings,
                       AgentsModel::Services{*p.paths, fakes.clock(), fakes.scheduler(), fakes.notifications(), fakes.workspace()},
                       pellandrine::AgentReaderList{reader}};
    WidgetContext context{model};
    int clipboardToggles = 0;
    int agentsToggles = 0;
    // Made last and so destroyed first: the views go before the objects they read.
    ViewHarness harness;
    QQuickItem* view = nullptr;
};

// Colours through QML's 8-bit channels.
bool sameColor(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1
        && std::abs(a.blue() - b.blue()) <= 1 && std::abs(a.alpha() - b.alpha()) <= 1;
}

QColor colorOf(QQuickItem* item)
{
    return item ? item->property("color").value<QColor>() : QColor();
}

QColor borderOf(QQuickItem* item)
{
    auto* border = item ? item->property("border").value<QObject*>() : nullptr;
    return border ? border->property("color").value<QColor>() : QColor();
}

QString titleOf(QQuickItem* view)
{
    const QList<QQuickItem*> texts = itemsWhere(
        view, [](QQuickItem* item) { return item->property("text").toString().startsWith("Clipboard \u00b7"); });
    return texts.isEmpty() ? QString() : texts.first()->property("text").toString();
}

TEST_F(FeedTilesTest, TheClipboardTileCountsClipsOrShowsTheNewest)
{
    // Empty: the count, or the empty line with the preview on.
    ASSERT_NE(tile("clipboard", "tile-clipboard-empty"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->implicitWidth(), 140);
    EXPECT_EQ(view->implicitHeight(), 56);
    EXPECT_EQ(titleOf(view), "Clipboard \u00b7 0");
    EXPECT_EQ(text("mainLine"), "0 clips");
    clipboardSettings.setClipboardPreviewInBar(true);
    EXPECT_EQ(text("mainLine"), "Nothing copied yet");
    regrab("tile-clipboard-empty-preview");

    // One clip reads "1 clip"; the live library updates the tile.
    clipboardSettings.setClipboardPreviewInBar(false);
    clipboard.copyText(QStringLiteral("first"));
    EXPECT_EQ(titleOf(view), "Clipboard \u00b7 1");
    EXPECT_EQ(text("mainLine"), "1 clip");

    // The newest clip's text, cut to its line; an image shows "Image".
    clipboard.copyText(QStringLiteral("Meeting notes for the whole team\n- ship the tiles\n- review"));
    clipboardSettings.setClipboardPreviewInBar(true);
    EXPECT_EQ(titleOf(view), "Clipboard \u00b7 2");
    QQuickItem* line = first(view, "mainLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->property("lineCount").toInt(), 1);
    EXPECT_LE(line->property("contentWidth").toDouble(), 116);
    EXPECT_TRUE(line->property("truncated").toBool());
    regrab("tile-clipboard-preview");

    pellandrine::ClipItem image;
    image.id = QUuid::createUuid();
    image.kind = pellandrine::ClipKind::image;
    image.imageFileName = QStringLiteral("shot.png");
    image.createdAt = fakes.clock().now().addSecs(10);
    clipboard.insert(image);
    EXPECT_EQ(text("mainLine"), "Image");
    EXPECT_EQ(titleOf(view), "Clipboard \u00b7 3");
    regrab("tile-clipboard-image");

    // A click toggles the shelf.
    click(view);
    EXPECT_EQ(clipboardToggles, 1);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(FeedTilesTest, WithoutTheirModelsTheKindsDrawNoTile)
{
    WidgetContext bare{model};
    for (const char* widget : {"clipboard", "agents"}) {
        std::unique_ptr<QQuickItem> item(harness.load(
            QStringLiteral("WidgetView"), {{"widget", widget}, {"context", QVariant::fromValue(&bare)}}));
        ASSERT_NE(item, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_FALSE(item->property("isDrawn").toBool()) << widget;
        EXPECT_EQ(item->implicitWidth(), 0) << widget;
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(FeedTilesTest, WithNoSessionsOnlyTheStillPurpleSummary)
{
    ASSERT_TRUE(publish({session("claude:old", AgentKind::claudeCode, AgentStatus::idle, std::nullopt)}));
    ASSERT_NE(tile("agents", "tile-agents-none"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_TRUE(shownTiles(view).isEmpty());
    EXPECT_EQ(view->implicitWidth(), 64);
    EXPECT_EQ(view->implicitHeight(), 56);
    EXPECT_FALSE(first(view, "needsInputCount")->isVisible());
    EXPECT_EQ(text("workingCount"), "0");
    EXPECT_EQ(text("finishedCount"), "0");
    for (const char* count : {"workingCount", "finishedCount"})
        EXPECT_TRUE(sameColor(colorOf(first(view, count)), QColor::fromRgbF(1, 1, 1, 0.62))) << count;
    EXPECT_TRUE(sameColor(colorOf(first(view, "sparkles")), QColor("#bf5af2")));
    // Still: no pulse while nothing works.
    QTest::qWait(300);
    EXPECT_EQ(first(view, "sparkles")->opacity(), 1.0);

    click(view);
    EXPECT_EQ(agentsToggles, 1);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(FeedTilesTest, SessionsGetTilesInTheModelsOrderAtMostFourAndNeverIdle)
{
    ASSERT_TRUE(publish({session("claude:1", AgentKind::claudeCode, AgentStatus::working, QStringLiteral("pellandrine")),
                         session("codex:1", AgentKind::codex, AgentStatus::working, std::nullopt),
                         session("cursor:1", AgentKind::cursor, AgentStatus::finished, QStringLiteral("shop")),
                         session("claude:2", AgentKind::claudeCode, AgentStatus::idle, QStringLiteral("old"))}));
    ASSERT_NE(tile("agents", "tile-agents-several"), nullptr) << harness.messages().join('\n').toStdString();
    QList<QQuickItem*> tiles = shownTiles(view);
    ASSERT_EQ(tiles.size(), 3);
    // Three tiles and the summary, 8 apart.
    EXPECT_EQ(view->implicitWidth(), 4 * 64 + 3 * 8);
    const QStringList captions{"pellandrine", "Codex", "shop"};
    const QList<QColor> borders{QColor("#0a84ff"), QColor("#0a84ff"), QColor("#30d158")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(first(tiles[i], "caption")->property("text").toString(), captions[i]);
        EXPECT_TRUE(sameColor(borderOf(first(tiles[i], "statusBorder")), borders[i])) << i;
        EXPECT_TRUE(sameColor(colorOf(first(tiles[i], "statusDot")), borders[i])) << i;
        // Across the top-right corner of the 32-point square.
        EXPECT_EQ(first(tiles[i], "statusDot")->position(), QPointF(27, -3));
    }
    EXPECT_EQ(text("workingCount"), "2");
    EXPECT_EQ(text("finishedCount"), "1");
    EXPECT_TRUE(sameColor(colorOf(first(view, "workingCount")), QColor("#0a84ff")));
    EXPECT_TRUE(sameColor(colorOf(first(view, "finishedCount")), QColor("#30d158")));
    EXPECT_TRUE(sameColor(colorOf(first(view, "sparkles")), QColor("#0a84ff")));
    // The symbol pulses while agents work.
    EXPECT_TRUE(QTest::qWaitFor([this] { return first(view, "sparkles")->opacity() < 0.9; }, 1500));

    // One turns to needing input: it moves to the front in orange, and the orange count shows. The
    // tile is moved, not made again.
    QQuickItem* codexTile = tiles[1];
    ASSERT_TRUE(publish({session("codex:1", AgentKind::codex, AgentStatus::needsInput, std::nullopt),
                         session("claude:1", AgentKind::claudeCode, AgentStatus::working, QStringLiteral("pellandrine")),
                         session("cursor:1", AgentKind::cursor, AgentStatus::finished, QStringLiteral("shop")),
                         session("claude:2", AgentKind::claudeCode, AgentStatus::idle, QStringLiteral("old"))}));
    tiles = shownTiles(view);
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(tiles[0], codexTile);
    EXPECT_EQ(first(tiles[0], "caption")->property("text").toString(), "Codex");
    EXPECT_TRUE(sameColor(colorOf(first(tiles[0], "statusDot")), QColor("#ff9f0a")));
    EXPECT_TRUE(sameColor(borderOf(first(tiles[0], "statusBorder")), QColor("#ff9f0a")));
    EXPECT_TRUE(first(view, "needsInputCount")->isVisible());
    EXPECT_EQ(text("needsInputCount"), "1");
    EXPECT_TRUE(sameColor(colorOf(first(view, "needsInputCount")), QColor("#ff9f0a")));
    regrab("tile-agents-needs-input");

    // A click on a tile opens its application (Cursor here); one not installed does nothing.
    // The one that goes shrinks and fades out first: it is not simply dropped.
    QPointer<QQuickItem> going;
    for (QQuickItem* tile : tiles)
        if (first(tile, "caption")->property("text").toString() == "pellandrine")
            going = tile;
    ASSERT_NE(going, nullptr);
    qreal leastOpacity = 1;
    qreal leastScale = 1;
    QObject::connect(going.data(), &QQuickItem::opacityChanged, going.data(),
            [&] { leastOpacity = std::min(leastOpacity, going->opacity()); });
    QObject::connect(going.data(), &QQuickItem::scaleChanged, going.data(),
            [&] { leastScale = std::min(leastScale, going->scale()); });
    ASSERT_TRUE(publish({session("cursor:1", AgentKind::cursor, AgentStatus::working, QStringLiteral("shop")),
                         session("codex:1", AgentKind::codex, AgentStatus::finished, std::nullopt)},
                        0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !going || !shownTiles(view).contains(going.data()); }, 2000));
    EXPECT_LT(leastOpacity, 1);
    EXPECT_LT(leastScale, 1);
    // The remaining tiles slide to their places before the picture.
    QTest::qWait(400);
    tiles = shownTiles(view);
    ASSERT_EQ(tiles.size(), 2);
    regrab("tile-agents-two");
    fakes.workspace().installed.insert(QStringLiteral("cursor"));
    click(tiles[0]);
    EXPECT_EQ(fakes.workspace().launched, QStringList{"cursor"});
    click(tiles[1]);
    EXPECT_EQ(fakes.workspace().launched, QStringList{"cursor"});
    EXPECT_TRUE(fakes.workspace().activated.isEmpty());
    EXPECT_EQ(agentsToggles, 0);

    // Six that are not idle: only the first four get a tile; idle ones never.
    QList<AgentSession> six;
    for (int i = 0; i < 6; ++i)
        six.append(session(QStringLiteral("claude:%1").arg(i), AgentKind::claudeCode, AgentStatus::working,
                           QStringLiteral("p%1").arg(i)));
    six.append(session("claude:idle", AgentKind::claudeCode, AgentStatus::idle, std::nullopt));
    ASSERT_TRUE(publish(six));
    tiles = shownTiles(view);
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(first(tiles[3], "caption")->property("text").toString(), "p3");
    EXPECT_EQ(view->implicitWidth(), 5 * 64 + 4 * 8);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(FeedTilesTest, ANewSummaryShowsItsCountsAtOnce)
{
    ASSERT_TRUE(publish({session("codex:1", AgentKind::codex, AgentStatus::needsInput, std::nullopt),
                         session("codex:2", AgentKind::codex, AgentStatus::working, std::nullopt),
                         session("codex:3", AgentKind::codex, AgentStatus::working, std::nullopt),
                         session("claude:1", AgentKind::claudeCode, AgentStatus::finished, std::nullopt)}));
    ASSERT_NE(tile("agents", "tile-agents-just-made"), nullptr) << harness.messages().join('\n').toStdString();
    // Nothing rolls up from 0: each count stands in place with no second number drawn over it.
    const std::pair<const char*, const char*> expected[] = {
        {"needsInputCount", "1"}, {"workingCount", "2"}, {"finishedCount", "1"}};
    for (const auto& [name, number] : expected) {
        QQuickItem* count = first(view, name);
        ASSERT_EQ(count->childItems().size(), 2) << name;
        EXPECT_EQ(count->childItems()[0]->property("text").toString(), number) << name;
        EXPECT_EQ(count->childItems()[0]->y(), 0) << name;
        EXPECT_FALSE(count->childItems()[1]->isVisible()) << name;
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(FeedTilesTest, WhileTheBarIsHiddenACountChangesWithoutRolling)
{
    ASSERT_TRUE(publish({session("codex:1", AgentKind::codex, AgentStatus::working, std::nullopt)}));
    // The widget view under a host whose widgets are not live, as in a hidden bar.
    view = harness.load(QStringLiteral(R"(
        Item {
            required property WidgetContext context
            WidgetEnvironment.widgetsActive: false
            WidgetView { widget: "agents"; context: parent.context }
        })"), {{"context", QVariant::fromValue(&context)}});
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    const std::unique_ptr<QQuickItem> owner(view); // not rendered, so the harness does not keep it
    QQuickItem* count = first(view, "workingCount");
    ASSERT_NE(count, nullptr);
    ASSERT_TRUE(publish({session("codex:1", AgentKind::codex, AgentStatus::working, std::nullopt),
                         session("codex:2", AgentKind::codex, AgentStatus::working, std::nullopt)},
                        0));
    // The new number stands, with no old one drawn over it, now and a moment later.
    QTest::qWait(20);
    for (int look = 0; look < 2; ++look) {
        EXPECT_EQ(count->childItems()[0]->property("text").toString(), "2");
        EXPECT_EQ(count->childItems()[0]->y(), 0);
        EXPECT_FALSE(count->childItems()[1]->isVisible());
        // Time in which the count must not roll.
        QTest::qWait(100);
    }
    // Nor does the symbol pulse, though an agent works.
    EXPECT_GT(first(view, "sparkles")->opacity(), 0.95);
    view = nullptr;
}

TEST_F(FeedTilesTest, ACountRollsFromItsOldDigitsToItsNew)
{
    ASSERT_TRUE(publish({session("codex:1", AgentKind::codex, AgentStatus::working, std::nullopt)}));
    ASSERT_NE(tile("agents", "tile-agents-one"), nullptr) << harness.messages().join('\n').toStdString();
    // Both numbers are drawn while the new one comes up from below; then the new one stands.
    QQuickItem* count = first(view, "workingCount");
    ASSERT_EQ(count->childItems().size(), 2);
    QQuickItem* current = count->childItems()[0];
    QStringList drawn;
    qreal lowest = 0;
    QObject::connect(&agents, &AgentsModel::sessionsChanged, count, [&] {
        for (QQuickItem* digits : count->childItems())
            if (digits->isVisible())
                drawn.append(digits->property("text").toString());
    });
    QObject::connect(current, &QQuickItem::yChanged, count, [&] { lowest = std::max(lowest, current->y()); });
    ASSERT_TRUE(publish({session("codex:1", AgentKind::codex, AgentStatus::working, std::nullopt),
                         session("codex:2", AgentKind::codex, AgentStatus::working, std::nullopt)},
                        0));
    EXPECT_EQ(drawn, (QStringList{"2", "1"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !count->childItems()[1]->isVisible(); }, 2000));
    EXPECT_GT(lowest, 0);
    EXPECT_EQ(current->y(), 0);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(FeedTilesTest, BesideASideEdgeTheGroupIsStacked)
{
    ASSERT_TRUE(publish({session("claude:1", AgentKind::claudeCode, AgentStatus::needsInput, QStringLiteral("pellandrine")),
                         session("cursor:1", AgentKind::cursor, AgentStatus::working, QStringLiteral("shop"))}));
    ASSERT_NE(tile("agents", "tile-agents-stacked", false), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->implicitWidth(), 64);
    EXPECT_EQ(view->implicitHeight(), 3 * 56 + 2 * 8);
    const QList<QQuickItem*> tiles = shownTiles(view);
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles[0]->x(), tiles[1]->x());
    EXPECT_LT(tiles[0]->y(), tiles[1]->y());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
