/*
 * Tests the microphone and now-playing tiles at two levels. MediaTilesTest loads a tile's QML type
 * alone, hands it a player or device state as properties, renders it and compares texts, symbols,
 * colours and tooltips. MediaTilesJoinTest puts the same tiles behind a WidgetView, on an AppModel
 * and WidgetContext built over fake services, and follows a click down to the fake that receives
 * it. The fakes reply only when a test calls answer(), so the order there is host, answer, click,
 * answer, then check.
 */
#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "shell/WidgetContext.h"
#include "media/MicrophoneModel.h"
#include "media/NowPlayingModel.h"
#include "dock/AppModel.h"
#include "system/LiveModels.h"

#include <QtGui/QColor>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

namespace media_tiles_test {

// A missing item yields an invalid colour instead of a crash. Its red reads 0, so the comparison
// with an expected red of 0.188, 0.596 or 1.0 still fails in the caller.
QColor fillOf(QQuickItem* view, const char* name)
{
    QQuickItem* item = itemNamed(view, QString::fromLatin1(name));
    return item ? item->property("color").value<QColor>() : QColor();
}

class MediaTilesTest : public testing::Test {
protected:
    // Built apart: the tiles' looks for player states handed to them; the bar's WidgetView is host() below.
    QQuickItem* show(const QString& type, const QVariantMap& properties, const QString& screenshot)
    {
        // A null result means the QML did not load. It is passed on so that the calling test can
        // stop and print the harness messages.
        QQuickItem* view = harness.load(type, properties);
        if (!view)
            return nullptr;
        // The picture is taken at the tile's own implicit size, cut to whole pixels, so a tile of
        // 230 gives an image 230 wide. EXPECT is used since a fatal ASSERT cannot stand in a
        // function that returns a value.
        EXPECT_FALSE(harness.render(view, screenshot, QSize(int(view->implicitWidth()), int(view->implicitHeight())),
                                    QStringLiteral("#1c1c1e"), 100)
                         .isEmpty());
        return view;
    }
    // The search goes through the QObject tree, so it also finds objects that are not visual
    // items. The "<missing>" text keeps an absent tooltip apart from one whose text is empty.
    static QString toolTipOf(QQuickItem* view, const char* name)
    {
        QObject* tip = view->findChild<QObject*>(QString::fromLatin1(name));
        return tip ? tip->property("text").toString() : QStringLiteral("<missing>");
    }

    ViewHarness harness;
};

// Each row sets the three inputs by hand, so combinations are covered without any audio service.
// The last column follows from two of them: the tile can be pressed only with both a device and a
// mute control, whatever isMuted says.
TEST_F(MediaTilesTest, TheMicrophoneTileShowsItsFourLooks)
{
    struct Case {
        const char* screenshot;
        bool hasDevice;
        bool isMuted;
        bool canMute;
        const char* headline;
        const char* caption;
        const char* symbol;
        // Only red and alpha of this colour are compared. They are enough to tell the three looks
        // apart: live is 0.188 at 0.85, muted is 1.0 at 1.0, and no device is 0.596 at 0.40.
        QColor fill;
        const char* toolTip;
        bool clickable;
    };
    const Case cases[] = {
        {"tile-mic-live", true, false, true, "Live", "Built-in Microphone", "mic.fill", QColor::fromRgbF(0.188, 0.820, 0.345, 0.85),
         "Click to mute the microphone", true},
        {"tile-mic-muted", true, true, true, "Muted", "Built-in Microphone", "mic.slash.fill", QColor("#ff453a"),
         "Click to unmute the microphone", true},
        // The last known state was live: the tooltip still offers muting while the tile is disabled.
        {"tile-mic-no-device", false, false, true, "No microphone", "Connect one to use it", "mic.fill",
         QColor::fromRgbF(0.596, 0.596, 0.616, 0.40), "Click to mute the microphone", false},
        {"tile-mic-no-mute-control", true, false, false, "Live", "Built-in Microphone", "mic.fill",
         QColor::fromRgbF(0.188, 0.820, 0.345, 0.85), "This microphone has no mute control", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenshot);
        // The device name is passed even in the row without a device. That row's caption must
        // still be "Connect one to use it", which shows that hasDevice wins over a name that is
        // set.
        QQuickItem* view = show("MicMuteWidget",
                                {{"hasDevice", c.hasDevice}, {"isMuted", c.isMuted},
                                 {"deviceName", QStringLiteral("Built-in Microphone")}, {"canMute", c.canMute}},
                                QString::fromLatin1(c.screenshot));
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 196);
        EXPECT_EQ(textOfChild(view, "headline"), c.headline);
        EXPECT_EQ(textOfChild(view, "caption"), c.caption);
        EXPECT_EQ(REQUIRED(itemNamed(view, QStringLiteral("symbol")))->property("name").toString(), c.symbol);
        const QColor fill = fillOf(view, "circle");
        // The tolerance of 0.01 absorbs rounding when a channel is stored as an integer, yet is
        // far smaller than the gaps between the expected fills.
        EXPECT_NEAR(fill.redF(), c.fill.redF(), 0.01);
        EXPECT_NEAR(fill.alphaF(), c.fill.alphaF(), 0.01);
        EXPECT_EQ(toolTipOf(view, "toolTip"), c.toolTip);
        // The tile's own canPress and the button's enabled state are checked separately, so a
        // button that no longer follows canPress is noticed.
        EXPECT_EQ(view->property("canPress").toBool(), c.clickable);
        EXPECT_EQ(REQUIRED(itemNamed(view, QStringLiteral("button")))->property("enabled").toBool(), c.clickable);
        // The toggle says what a press does now: a muted microphone's unmutes it.
        EXPECT_EQ(REQUIRED(itemNamed(view, QStringLiteral("button")))->property("accessibleName").toString(),
            c.isMuted ? "Unmute microphone" : "Mute microphone");
        // The test deletes the view itself at the end of each pass, so a tile from one row is gone
        // before the next is loaded.
        delete view;
    }
    // A tile can show all the right values and still leave messages in the harness. Such a run
    // fails here, with the messages printed.
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// These are the states in which no track is shown, so the tile falls back on a headline and a
// caption. The state string alone picks the texts, except that a stopped player puts its own name
// in the caption.
TEST_F(MediaTilesTest, TheNowPlayingTileShowsEachState)
{
    struct Case {
        const char* screenshot;
        QVariantMap properties;
        const char* headline;
        const char* caption;
    };
    const Case cases[] = {
        {"tile-nowplaying-not-connected", {{"state", "notConnected"}}, "Media players", "Any MPRIS player"},
        {"tile-nowplaying-not-running", {{"state", "notRunning"}}, "Nothing playing", "Start a media player"},
        {"tile-nowplaying-stopped", {{"state", "stopped"}, {"playerName", "Rhythmbox"}}, "Nothing playing", "Rhythmbox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenshot);
        QQuickItem* view = show("NowPlayingWidget", c.properties, QString::fromLatin1(c.screenshot));
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 230);
        EXPECT_EQ(textOfChild(view, "headline"), c.headline);
        EXPECT_EQ(textOfChild(view, "caption"), c.caption);
        // isVisible() also takes the item's parents into account, so this holds for a button
        // hidden along with its whole row. The button may show only while the state is
        // notConnected.
        EXPECT_EQ(
            REQUIRED(itemNamed(view, QStringLiteral("connect")))->isVisible(), c.properties["state"] == "notConnected");
        delete view;
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(MediaTilesTest, ATrackShowsTitleArtistAndTheControlsForItsState)
{
    struct Case {
        const char* screenshot;
        QString artist;
        bool isPlaying;
        // Differs from artist only in the last row, where the player's name takes the empty place.
        const char* shownArtist;
        const char* playSymbol;
        const char* toolTip;
    };
    // The tooltip is the title, a line break, then artist and player joined by a dot. The symbol
    // names what a press would do, not the current state: a playing track shows pause.fill and a
    // paused one play.fill.
    const Case cases[] = {
        {"tile-nowplaying-playing", QStringLiteral("Nils Frahm"), true, "Nils Frahm", "pause.fill", "Says\nNils Frahm · Rhythmbox"},
        {"tile-nowplaying-paused", QStringLiteral("Nils Frahm"), false, "Nils Frahm", "play.fill", "Says\nNils Frahm · Rhythmbox"},
        // No artist: the player's name stands under the title; the tooltip keeps the empty artist.
        {"tile-nowplaying-empty-artist", QString(), true, "Rhythmbox", "pause.fill", "Says\n · Rhythmbox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenshot);
        QQuickItem* view = show("NowPlayingWidget",
                                {{"state", "track"}, {"playerName", "Rhythmbox"}, {"title", "Says"}, {"artist", c.artist},
                                 {"isPlaying", c.isPlaying}},
                                QString::fromLatin1(c.screenshot));
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(textOfChild(view, "title"), "Says");
        EXPECT_EQ(textOfChild(view, "artist"), c.shownArtist);
        EXPECT_EQ(REQUIRED(itemNamed(view, QStringLiteral("playPause")))->property("symbol").toString(), c.playSymbol);
        EXPECT_EQ(REQUIRED(itemNamed(view, QStringLiteral("playPause")))->property("toolTip").toString(),
            c.isPlaying ? "Pause" : "Play");
        EXPECT_EQ(toolTipOf(view, "trackToolTip"), c.toolTip);
        // No icon is among the properties passed, so the tile has to fall back on its placeholder
        // in all three rows.
        EXPECT_TRUE(REQUIRED(itemNamed(view, QStringLiteral("fallback")))->isVisible())
            << "no icon: the pink note square";
        delete view;
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// Titles and artists come from other programs. A Qt Quick Text left at its default format guesses
// from the content, so tags like these would be styled and an img tag could start a load. The
// format property is therefore checked directly, not the picture.
TEST_F(MediaTilesTest, PlayerTextsAreShownAsPlainText)
{
    QQuickItem* view = show("NowPlayingWidget",
                            {{"state", "track"}, {"playerName", "Music"}, {"title", "<b>Bold</b> &amp; <img src=x>"},
                             {"artist", "<i>A</i>"}, {"isPlaying", true}},
                            "tile-nowplaying-markup");
    ASSERT_NE(view, nullptr);
    for (const char* name : {"title", "artist"})
        EXPECT_EQ(
            REQUIRED(itemNamed(view, QString::fromLatin1(name)))->property("textFormat").toInt(), int(Qt::PlainText))
            << name;
    delete view;
}

// The tiles through the bar's widget view, on the models over fake services.
class MediaTilesJoinTest : public testing::Test {
protected:
    MediaTilesJoinTest()
    {
        const Platform& p = fakes.platform;
        // The order matters: the context takes a reference to the model, and the live models are
        // then handed to the context, which takes them over by unique_ptr. The devices go in as
        // raw pointers and stay owned by the fakes.
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        context = std::make_unique<WidgetContext>(*model);
        context->adoptLive(std::make_unique<LiveModels>(
            p.systemReaders, *p.clock, *p.scheduler,
            LiveModels::Devices{p.audio.get(), p.mediaPlayers.get(), p.defaults.get(), p.appIconSource.get()}));
    }

    QQuickItem* host(const QString& kind, bool isPreview = false)
    {
        // The wrapper is QML source text with the widget kind put in for %1. The context is a
        // required property, so it has to be among the initial values or the item cannot be
        // created. The box of 240 by 60 is wide enough for both tiles, at 196 and 230.
        QQuickItem* item = harness.load(
            QStringLiteral("import QtQuick\nimport Quorvelle\nItem {\n"
                           " required property WidgetContext context\n property bool preview\n"
                           " width: 240; height: 60\n"
                           " WidgetEnvironment.widgetsActive: true\n"
                           " WidgetView { objectName: \"tile\"; widget: \"%1\"; context: parent.context; isPreview: parent.preview }\n}")
                .arg(kind),
            {{"context", QVariant::fromValue(context.get())}, {"preview", isPreview}});
        // Rendering also puts the item in a window, which click() depends on. The suffix keeps the
        // picture names apart: tile-join-micMute for the live tile and tile-join-micMute-preview
        // for the sample.
        if (item)
            harness.render(item, QStringLiteral("tile-join-") + kind + (isPreview ? "-preview" : ""), QSize(240, 60),
                           QStringLiteral("#1c1c1e"), 100);
        return item;
    }
    void click(QQuickItem* item)
    {
        // The press is sent to the window at the item's middle, in scene coordinates, so it
        // reaches whatever really lies there. The item must exist and already be in a window.
        QTest::mouseClick(item->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // Declared in order of dependence: the fakes use the home, the model uses the fakes' services,
    // the context uses the model. Destruction runs the other way round, so the harness goes first
    // and nothing outlives what it refers to.
    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    ViewHarness harness;
};

TEST_F(MediaTilesJoinTest, AClickOnTheMicrophoneTileMutesTheDefaultInput)
{
    fakes.audio().source = AudioDevice{QStringLiteral("alsa_input.pci"), QStringLiteral("Built-in Audio"), false, 0.8, true, true};
    QQuickItem* item = host("micMute");
    ASSERT_NE(item, nullptr) << harness.messages().join('\n').toStdString();
    // answer() returns how many waiting questions it replied to. Polling it until the count is
    // above zero waits for the tile's first refresh and answers it in the same step.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fakes.audio().answer() > 0; }, 3000)) << "the tile refreshes when shown";
    EXPECT_EQ(textOfChild(item, "caption"), "Built-in Audio");

    click(itemNamed(item, QStringLiteral("button")));
    // Replies are let through twice, because a question that is asked only in response to the
    // first round is answered in the second.
    fakes.audio().answer();
    fakes.audio().answer();
    // One click must give exactly one write. The fatal check also guards the indexing that
    // follows.
    ASSERT_EQ(fakes.audio().writes.size(), 1);
    EXPECT_EQ(fakes.audio().writes[0].what, "mute");
    EXPECT_TRUE(fakes.audio().source->isMuted);
    EXPECT_EQ(textOfChild(item, "headline"), "Muted");
    delete item;
}

TEST_F(MediaTilesJoinTest, ConnectShowsTheTrackAndNextReachesThePlayer)
{
    MediaPlayerReading reading;
    reading.playbackStatus = QStringLiteral("Playing");
    reading.title = QStringLiteral("Says");
    reading.artist = QStringLiteral("Nils Frahm");
    reading.hasTitle = true;
    reading.identity = QStringLiteral("Rhythmbox");
    // The player is running before the tile is shown. The zero count below therefore means that
    // the tile held back, not that there was no player to ask about.
    fakes.mediaPlayers().running.insert(QStringLiteral("org.mpris.MediaPlayer2.rhythmbox"), reading);

    QQuickItem* item = host("nowPlaying");
    ASSERT_NE(item, nullptr) << harness.messages().join('\n').toStdString();
    // Time for a question that must not be asked before Connect.
    QTest::qWait(50);
    EXPECT_EQ(fakes.mediaPlayers().answer(), 0) << "nothing is asked before Connect";
    EXPECT_EQ(textOfChild(item, "headline"), "Media players");

    click(itemNamed(item, QStringLiteral("connect")));
    // The consent is kept in the defaults under this key, so the click has to change the stored
    // setting as well as the tile.
    EXPECT_TRUE(fakes.defaults().boolValue(QStringLiteral("nowPlayingConnected")));
    fakes.mediaPlayers().answer();
    EXPECT_EQ(textOfChild(item, "title"), "Says");
    EXPECT_EQ(textOfChild(item, "artist"), "Nils Frahm");

    click(itemNamed(item, QStringLiteral("next")));
    // Exactly one command also shows that connecting sent none of its own. The second half of the
    // recorded pair is the command's name.
    ASSERT_EQ(fakes.mediaPlayers().commands.size(), 1);
    EXPECT_EQ(fakes.mediaPlayers().commands[0].second, "Next");
    delete item;
}

TEST_F(MediaTilesJoinTest, TheGallerySamplesAskNothingAndDoNothing)
{
    // The fakes are set up to contradict the samples: a device called "Real" and a stored consent
    // to connect. A preview that read them would show "Real" as its caption and would not offer
    // Connect.
    fakes.audio().source = AudioDevice{QStringLiteral("a"), QStringLiteral("Real"), true, 0, true, true};
    fakes.defaults().setBool(QStringLiteral("nowPlayingConnected"), true);
    QQuickItem* mic = host("micMute", true);
    ASSERT_NE(mic, nullptr) << harness.messages().join('\n').toStdString();
    (void)QTest::qWaitFor([&] { return textOfChild(mic, "headline") == "Live"; }, 5000);
    // The result of the wait is dropped on purpose. If the text never arrives, this comparison
    // reports what the tile shows instead, which a bare timeout would not.
    EXPECT_EQ(textOfChild(mic, "headline"), "Live");
    EXPECT_EQ(textOfChild(mic, "caption"), "Built-in Microphone");
    click(itemNamed(mic, QStringLiteral("button")));
    // Checked after the click, so it covers both showing the sample and pressing its button.
    EXPECT_EQ(fakes.audio().questions, 0);
    delete mic;

    QQuickItem* playing = host("nowPlaying", true);
    ASSERT_NE(playing, nullptr);
    (void)QTest::qWaitFor([&] { return textOfChild(playing, "headline") == "Media players"; }, 5000);
    EXPECT_EQ(textOfChild(playing, "headline"), "Media players");
    click(itemNamed(playing, QStringLiteral("connect")));
    // No question is waiting, even though the stored consent is true and Connect has just been
    // pressed.
    EXPECT_EQ(fakes.mediaPlayers().answer(), 0);
    delete playing;
}

} // namespace media_tiles_test
