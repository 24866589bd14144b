#include "support/FakeAgentReader.h"
#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/OpenPopups.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "agents/AgentsModel.h"
#include "dock/kit/AnimationPlayer.h"
#include "buddy/Buddy.h"
#include "shell/WidgetContext.h"
#include "dock/WidgetEnvironment.h"
#include "focus/WaterTracker.h"
#include "dock/AppModel.h"
#include "agents/AgentsPreferences.h"

#include <QtGui/QAccessible>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;
using pellandrine::AgentSession;
using pellandrine::AgentStatus;
using pellandrine::BuddyMood;

namespace {

// Buddy and the water tracker in a widget context over a real agents model, on the real time so the
// tiles' own timers run; the scheduler is stepped by hand.
class BuddyViewsTest : public testing::Test {
protected:
    BuddyViewsTest()
    {
        fakes.clock().current = QDateTime::currentDateTime();
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        settings = std::make_unique<AgentsPreferences>(fakes.defaults());
        agents = std::make_unique<AgentsModel>(
            *settings, AgentsModel::Services{*p.paths, fakes.clock(), fakes.scheduler(), fakes.notifications(), fakes.workspace()},
            pellandrine::AgentReaderList{reader});
        context = std::make_unique<WidgetContext>(*model);
        context->setAgents(agents.get());
        context->adoptWater(std::make_unique<WaterTracker>(WaterTracker::Services{*p.defaults, *p.clock, *p.notifications}));
        context->registerAction("buddy.toggleInbox", [this](const QVariantList&) { ++inboxOpened; });
    }
    ~BuddyViewsTest() override
    {
        if (view && !view->parent())
            delete view;
        if (!savedFolder.isEmpty())
            AnimationPlayer::setResourceFolder(savedFolder);
    }

    Buddy& makeBuddy()
    {
        context->adoptBuddy(
            std::make_unique<Buddy>(*agents, Buddy::Services{fakes.clock(), fakes.scheduler(), fakes.screens()}));
        return *context->buddy();
    }
    // The application's animation files replaced by an empty folder.
    void withoutAnimationFiles()
    {
        savedFolder = AnimationPlayer::resourceFolder();
        AnimationPlayer::setResourceFolder(home.path(QStringLiteral("no-animations")));
    }
    QQuickItem* showTile(const char* widget, QSize size, const QString& screenshot, bool preview = false)
    {
        view = harness.load("WidgetView",
            {{"widget", widget}, {"context", QVariant::fromValue(context.get())}, {"isPreview", preview},
                {"itemID", preview ? QString() : QUuid::createUuid().toString(QUuid::WithoutBraces)}});
        if (view) {
            harness.render(view, screenshot, size);
            // The pointer off the tile (the window has room beside it), so no help text covers
            // the pictures.
            QTest::mouseMove(view->window(), QPoint(size.width() - 2, size.height() - 2));
        }
        return view;
    }
    void collect(QList<AgentSession> sessions)
    {
        reader->answer = std::move(sessions);
        agents->refresh();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !agents->isRefreshing(); }, 5000));
        fakes.scheduler().runPending();
    }
    AgentSession session(AgentStatus status)
    {
        AgentSession s;
        s.id = QStringLiteral("claude:1");
        s.kind = pellandrine::AgentKind::claudeCode;
        s.title = QStringLiteral("Fix the build");
        s.status = status;
        s.updatedAt = fakes.clock().current.addSecs(-5);
        return s;
    }
    // Holds the player at `seconds` into its clock (a one-shot, if any, keeps its place) and saves
    // the window as it is, and four times larger for a closer look.
    void freezeAndSave(AnimationPlayer& player, double seconds, const QString& name)
    {
        player.pause();
        player.advance(seconds);
        // A frame drawn with the paused pose before the picture.
        QTest::qWait(60);
        EXPECT_TRUE(view->window()->grabWindow().save(ViewHarness::screenshotPath(name + QStringLiteral(".png"))));
        saveEnlarged(name, 4);
    }
    // The window as it is drawn, `factor` times larger, for a closer look.
    void saveEnlarged(const QString& name, int factor)
    {
        QQuickWindow* window = view->window();
        const QSize size = window->size();
        view->setTransformOrigin(QQuickItem::TopLeft);
        view->setScale(factor);
        window->resize(size * factor);
        // A frame drawn at the new scale before the picture.
        QTest::qWait(60);
        EXPECT_TRUE(window->grabWindow().save(
            ViewHarness::screenshotPath(name + QStringLiteral("-x%1.png").arg(factor))));
        view->setScale(1);
        window->resize(size);
    }
    QQuickItem* find(const QString& name) const { return itemNamed(view, name); }

    TempHome home;
    FakePlatform fakes{home};
    std::shared_ptr<FakeAgentReader> reader = std::make_shared<FakeAgentReader>();
    std::unique_ptr<AppModel> model;
    std::unique_ptr<AgentsPreferences> settings;
    std::unique_ptr<AgentsModel> agents;
    std::unique_ptr<WidgetContext> context;
    int inboxOpened = 0;
    QString savedFolder;
    ViewHarness harness;
    QQuickItem* view = nullptr;
};

TEST_F(BuddyViewsTest, TheTileShowsEveryMoodAndTellsBuddyItIsShown)
{
    Buddy& buddy = makeBuddy();
    ASSERT_NE(showTile("buddy", QSize(76, 64), "buddy-tile"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->width(), 64);
    QQuickItem* character = find("character");
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->width(), 58);
    EXPECT_TRUE(buddy.isShown());
    EXPECT_TRUE(buddy.isFollowingPointer());
    AnimationPlayer& player = *buddy.player();
    EXPECT_TRUE(player.isPlaying());

    // Each mood, brought about through Buddy's own inputs.
    const struct {
        const char* name;
        std::function<void()> cause;
        BuddyMood mood;
    } moods[] = {
        {"idle", [] {}, BuddyMood::idle},
        {"working", [&] { collect({session(AgentStatus::working)}); }, BuddyMood::working},
        {"needs-input", [&] { collect({session(AgentStatus::needsInput)}); }, BuddyMood::needsInput},
        {"done", [&] { collect({session(AgentStatus::finished)}); }, BuddyMood::done},
        {"thinking", [&] { collect({}); buddy.setThinking(true); }, BuddyMood::thinking},
        {"listening", [&] { buddy.setThinking(false); buddy.setListening(true); }, BuddyMood::listening},
        {"sleeping", [&] { buddy.setListening(false); buddy.setQuietTime(true); }, BuddyMood::sleeping},
        {"error", [&] { buddy.showError(); }, BuddyMood::error},
    };
    for (const auto& row : moods) {
        row.cause();
        fakes.scheduler().runPending();
        EXPECT_EQ(buddy.mood(), row.mood) << row.name;
        EXPECT_EQ(player.number(QStringLiteral("status")), double(int(row.mood))) << row.name;
        // A time away from a blink.
        freezeAndSave(player, 1.0 - std::fmod(player.time(), 3.7) + 3.7, QStringLiteral("buddy-mood-") + row.name);
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(BuddyViewsTest, OneShotsMoveTheCharacterMidWay)
{
    Buddy& buddy = makeBuddy();
    ASSERT_NE(showTile("buddy", QSize(76, 64), "buddy-tile-oneshots"), nullptr) << harness.messages().join('\n').toStdString();
    AnimationPlayer& player = *buddy.player();
    const struct {
        const char* trigger;
        double at;
    } shots[] = {{"wave", 0.35}, {"celebrate", 0.6}, {"shake", 0.15}};
    for (const auto& shot : shots) {
        player.pause();
        ASSERT_TRUE(buddy.fire(QString::fromLatin1(shot.trigger)));
        freezeAndSave(player, shot.at, QStringLiteral("buddy-") + QString::fromLatin1(shot.trigger));
        EXPECT_EQ(player.trigger(), shot.trigger);
        EXPECT_GT(player.triggerProgress(), 0.1);
        player.advance(10);
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(BuddyViewsTest, HoverWavesAClickAsksForTheInboxAndHidingPausesAtOnce)
{
    Buddy& buddy = makeBuddy();
    QSignalSpy fired(buddy.player(), &AnimationPlayer::fired);
    ASSERT_NE(showTile("buddy", QSize(76, 64), "buddy-hover"), nullptr) << harness.messages().join('\n').toStdString();
    QTest::mouseMove(view->window(), QPoint(32, 28));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fired.isEmpty(); }, 1000));
    EXPECT_EQ(fired[0][0].toString(), "wave");
    QTest::mouseMove(view->window(), QPoint(30, 20));
    EXPECT_EQ(fired.size(), 1) << "once in 30 seconds";
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, QPoint(32, 28));
    EXPECT_EQ(inboxOpened, 1);

    qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(view))->setWidgetsActive(false);
    EXPECT_FALSE(buddy.isShown());
    EXPECT_FALSE(buddy.player()->isPlaying());
    EXPECT_FALSE(buddy.isFollowingPointer());
    // Back inside the lively window of the wave: full rate again.
    qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(view))->setWidgetsActive(true);
    EXPECT_TRUE(buddy.player()->isPlaying());
    EXPECT_EQ(buddy.player()->framesPerSecond(), 30);

    // The tile taken away: Buddy counts as hidden.
    delete view;
    view = nullptr;
    EXPECT_FALSE(buddy.isShown());
    EXPECT_FALSE(buddy.player()->isPlaying());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The character is a picture: a screen reader finds the tile by its name and opens the notes with
// its press, as a click does.
TEST_F(BuddyViewsTest, AScreenReaderFindsTheTileByNameAndOpensTheNotes)
{
    makeBuddy();
    ASSERT_NE(showTile("buddy", QSize(76, 64), "buddy-accessible"), nullptr) << harness.messages().join('\n').toStdString();
    QAccessibleInterface* tile = QAccessible::queryAccessibleInterface(find("tileArea"));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->role(), QAccessible::Button);
    EXPECT_EQ(tile->text(QAccessible::Name), "Buddy");
    ASSERT_NE(tile->actionInterface(), nullptr);
    tile->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(inboxOpened, 1);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// Buddy's help text is the panels' dark tooltip, as on every other tile, not Qt's pale one.
TEST_F(BuddyViewsTest, TheTilesTooltipIsThePanelsDarkOne)
{
    makeBuddy();
    ASSERT_NE(showTile("buddy", QSize(340, 120), "buddy-tooltip-tile"), nullptr) << harness.messages().join('\n').toStdString();
    view->setPosition(QPointF(130, 60));
    QTest::mouseMove(view->window(), QPoint(130 + 32, 60 + 28));
    QObject* tip = view->findChild<QObject*>(QStringLiteral("tileToolTip"));
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip->property("opened").toBool(); }, 3000));
    EXPECT_EQ(tip->property("text").toString(), QString::fromUtf8("Buddy. Click for Buddy's notes and Ask\u00a0Buddy."));
    // One line where the bar has the room.
    const QObject* popup = toolTipPopup(tip);
    ASSERT_NE(popup, nullptr);
    const auto* tipText = popup->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(tipText, nullptr);
    EXPECT_EQ(tipText->property("lineCount").toInt(), 1);
    const auto* background = popup->property("background").value<QQuickItem*>();
    ASSERT_NE(background, nullptr);
    EXPECT_LT(background->property("color").value<QColor>().lightnessF(), 0.2);
    const auto* label = popup->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->property("color").value<QColor>().lightnessF(), 0.8);
    EXPECT_FALSE(harness.grab("buddy-tooltip").isEmpty());

    // The click opens Buddy's notes over the tile: the tooltip goes, and does not come back while
    // the pointer rests there.
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, QPoint(130 + 32, 60 + 28));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tip->property("opened").toBool(); }, 3000));
    // Longer than the tooltip's delay: it must not come back.
    QTest::qWait(1200);
    EXPECT_FALSE(tip->property("opened").toBool());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(BuddyViewsTest, ThePreviewPlaysItsOwnCharacterAndLeavesBuddyAlone)
{
    Buddy& buddy = makeBuddy();
    ASSERT_NE(showTile("buddy", QSize(76, 64), "buddy-preview", true), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_NE(find("previewCharacter"), nullptr);
    EXPECT_EQ(find("character"), nullptr);
    EXPECT_FALSE(buddy.isShown());
    EXPECT_FALSE(buddy.player()->isPlaying());
    QSignalSpy fired(buddy.player(), &AnimationPlayer::fired);
    QTest::mouseMove(view->window(), QPoint(32, 28));
    // Time for a reaction to the hover that a preview must not have.
    QTest::qWait(100);
    EXPECT_TRUE(fired.isEmpty()) << "a preview ignores hovers";
    // Its own player plays while the gallery is live.
    const auto players = view->findChildren<AnimationPlayer*>();
    ASSERT_EQ(players.size(), 1);
    EXPECT_TRUE(players[0]->isPlaying());
    EXPECT_NE(players[0], buddy.player());
    freezeAndSave(*players[0], 1.0, QStringLiteral("buddy-preview-frame"));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(BuddyViewsTest, WithoutTheCharacterTheTileShowsTheSmile)
{
    withoutAnimationFiles();
    Buddy& buddy = makeBuddy();
    ASSERT_EQ(buddy.player(), nullptr);
    ASSERT_NE(showTile("buddy", QSize(76, 64), "buddy-fallback"), nullptr) << harness.messages().join('\n').toStdString();
    QQuickItem* smile = find("fallback");
    ASSERT_NE(smile, nullptr);
    EXPECT_EQ(smile->property("name").toString(), "face.smiling");
    EXPECT_EQ(find("character"), nullptr);
    QTest::mouseMove(view->window(), QPoint(32, 28));
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, QPoint(32, 28));
    EXPECT_EQ(inboxOpened, 1);
    delete view;
    view = nullptr;
    ASSERT_NE(showTile("buddy", QSize(76, 64), "buddy-preview-fallback", true), nullptr);
    EXPECT_NE(find("fallback"), nullptr);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// One icon per kind, 0 to 6, from a code of that kind; the fallback's symbols below.
const char* const weatherIconsRow = R"(Row {
    spacing: 6
    Repeater {
        model: [0, 2, 3, 61, 71, 95, 45]
        WeatherIcon { required property var modelData; objectName: "icon" + modelData; code: modelData }
    }
})";

TEST_F(BuddyViewsTest, TheWeatherIconAnimatesEachKindWhileLive)
{
    // Built apart: one icon of each kind side by side, which no tile shows at once.
    view = harness.load(QString::fromLatin1(weatherIconsRow));
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    harness.render(view, "weather-icons", QSize(7 * 36 + 6 * 6, 36));
    const int codes[] = {0, 2, 3, 61, 71, 95, 45};
    for (int kind = 0; kind < 7; ++kind) {
        QQuickItem* icon = find(QStringLiteral("icon%1").arg(codes[kind]));
        ASSERT_NE(icon, nullptr);
        auto* player = icon->findChild<AnimationPlayer*>();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->number(QStringLiteral("kind")), kind) << codes[kind];
        EXPECT_EQ(player->framesPerSecond(), 15);
        EXPECT_TRUE(player->isPlaying());
        player->pause();
        player->advance(0.9);
    }
    // A frame drawn with the paused poses before the picture.
    QTest::qWait(60);
    EXPECT_TRUE(view->window()->grabWindow().save(ViewHarness::screenshotPath("weather-icons-kinds-0-to-6.png")));
    saveEnlarged(QStringLiteral("weather-icons-kinds-0-to-6"), 3);

    // A code that changes later reaches the animation; no code is kind 0.
    QQuickItem* first = find("icon0");
    first->setProperty("code", 48);
    EXPECT_EQ(REQUIRED(first->findChild<AnimationPlayer*>())->number(QStringLiteral("kind")), 6);
    first->setProperty("code", QVariant());
    EXPECT_EQ(REQUIRED(first->findChild<AnimationPlayer*>())->number(QStringLiteral("kind")), 0);

    // Hidden tiles stop every icon's clock.
    qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(view))->setWidgetsActive(false);
    REQUIRED(first->findChild<AnimationPlayer*>())->play();
    qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(view))->setWidgetsActive(true);
    qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(view))->setWidgetsActive(false);
    for (const int code : codes)
        EXPECT_FALSE(REQUIRED(find(QStringLiteral("icon%1").arg(code))->findChild<AnimationPlayer*>())->isPlaying())
            << code;
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(BuddyViewsTest, WithoutTheWeatherAnimationTheIconShowsTheSymbol)
{
    withoutAnimationFiles();
    view = harness.load(QString::fromLatin1(weatherIconsRow));
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    harness.render(view, "weather-icons-fallback", QSize(7 * 36 + 6 * 6, 36));
    saveEnlarged(QStringLiteral("weather-icons-fallback"), 3);
    const auto symbols = itemsNamed(view, QStringLiteral("weatherSymbol"));
    ASSERT_EQ(symbols.size(), 7);
    for (QQuickItem* symbol : symbols)
        EXPECT_TRUE(symbol->isVisible());
    EXPECT_EQ(REQUIRED(find("icon0")->findChild<QQuickItem*>(QStringLiteral("weatherSymbol")))->property("name"),
        "sun.max.fill");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(BuddyViewsTest, TheWaterTileSplashesOnEachGlassAndRestsAfterwards)
{
    ASSERT_NE(showTile("water", QSize(220, 120), "water-splash-first"), nullptr) << harness.messages().join('\n').toStdString();
    // Centred in the window with room for the splash that reaches out of the tile.
    view->setPosition(QPointF(20, 40));
    auto* splash = view->findChild<AnimationPlayer*>(QStringLiteral("splashPlayer"));
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->isPlaying()) << "paused until the first glass";
    QSignalSpy fired(splash, &AnimationPlayer::fired);
    QSignalSpy playing(splash, &AnimationPlayer::playingChanged);

    QQuickItem* drop = find("drop");
    const QPoint onDrop = drop->mapToScene(QPointF(15, 15)).toPoint();
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, onDrop);
    // The second glass comes a moment after the first, as a hand clicks twice.
    QTest::qWait(400);
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, onDrop);
    EXPECT_EQ(fired.size(), 2);
    EXPECT_TRUE(splash->isPlaying());
    EXPECT_EQ(context->water()->count(), 2);
    // Still playing a second after the second glass, paused 1.2 s after it: one pause.
    QTest::qWait(1000);
    EXPECT_TRUE(splash->isPlaying());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !splash->isPlaying(); }, 1000));
    EXPECT_EQ(playing.size(), 2) << "played once, paused once";

    // Mid-splash, for a person to look at.
    splash->fire(QStringLiteral("splash"));
    splash->advance(0.3);
    // A frame drawn with the paused pose before the picture.
    QTest::qWait(60);
    EXPECT_TRUE(view->window()->grabWindow().save(ViewHarness::screenshotPath("water-splash-mid.png")));
    saveEnlarged(QStringLiteral("water-splash-mid"), 2);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
