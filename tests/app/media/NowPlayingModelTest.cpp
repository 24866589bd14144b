/*
 * Checks how NowPlayingModel picks one media player for its tile, sends commands to it and
 * refreshes afterwards, with fakes for the players, the defaults, the clock and the icons. A
 * refresh asks the players, and the choice falls once players.answer() has delivered what they
 * say. A command also plans a later refresh, which runs when a test moves the scheduler forward.
 * No player is read until the connected flag is set in the defaults.
 */
#include "support/FakeAppIconSource.h"
#include "support/FakeMediaPlayers.h"
#include "support/FakeScheduler.h"
#include "support/FakeUserDefaults.h"

#include "media/NowPlayingModel.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

namespace now_playing_model_test {

// By name the order is rhythmbox, spotify, vlc, so a case where Spotify beats rhythmbox cannot
// pass by sorting alone.
const QString spotify = QStringLiteral("org.mpris.MediaPlayer2.spotify");
const QString rhythmbox = QStringLiteral("org.mpris.MediaPlayer2.rhythmbox");
const QString vlc = QStringLiteral("org.mpris.MediaPlayer2.vlc");

// The identity and desktop entry stay empty, so the model must supply the name itself: "Spotify"
// for that bus name, "Music" for the others. hasTitle is separate from the text, so a case without
// a title has to clear it.
MediaPlayerReading playing(const QString& title, const QString& artist, const QString& status = QStringLiteral("Playing"))
{
    MediaPlayerReading reading;
    reading.playbackStatus = status;
    reading.title = title;
    reading.artist = artist;
    reading.hasTitle = true;
    return reading;
}

MediaPlayerReading stopped()
{
    MediaPlayerReading reading;
    reading.playbackStatus = QStringLiteral("Stopped");
    return reading;
}

class NowPlayingModelTest : public testing::Test {
protected:
    // Sets the stored flag directly instead of calling connectPlayers(), which would start a
    // refresh of its own. The model already exists at this point, so it has to look at the flag
    // when it refreshes.
    void connectTile()
    {
        defaults.setBool(QStringLiteral("nowPlayingConnected"), true);
    }
    void refreshed()
    {
        model->refresh();
        players.answer();
    }

    FakeMediaPlayers players;
    FakeUserDefaults defaults;
    FakeScheduler scheduler;
    FakeAppIconSource icons;
    std::unique_ptr<NowPlayingModel> model = std::make_unique<NowPlayingModel>(players, defaults, scheduler, &icons);
};

TEST_F(NowPlayingModelTest, NothingIsAskedBeforeConnect)
{
    players.running.insert(spotify, playing(QStringLiteral("Song"), QStringLiteral("Band")));
    refreshed();
    EXPECT_EQ(model->stateName(), QStringLiteral("notConnected"));
    EXPECT_TRUE(players.reads.isEmpty());

    // Connecting stores the flag and asks the players at once; no refresh is called here.
    model->connectPlayers();
    EXPECT_TRUE(defaults.boolValue(QStringLiteral("nowPlayingConnected")));
    players.answer();
    EXPECT_EQ(model->stateName(), QStringLiteral("track"));

    // A model made after Connect starts as not running, before it reads anything.
    NowPlayingModel later(players, defaults, scheduler, &icons);
    EXPECT_EQ(later.stateName(), QStringLiteral("notRunning"));
}

TEST_F(NowPlayingModelTest, ChoosesAPlayingTrackThenATrackThenTheFirstAnswer)
{
    connectTile();
    struct Case {
        const char* what;
        QMap<QString, MediaPlayerReading> running;
        QStringList silent;
        QString state;
        QString player;
        QString title;
    };
    // A playing track wins over a paused one, a paused track over a player without one, and among
    // equals Spotify comes first, then bus-name order. Players in the silent list are on the bus
    // but give no reading; with vlc alone and silent, the tile says "stopped", not "notRunning". A
    // track needs both a title and a known status, so "Buffering" with title T counts as stopped
    // and shows no title.
    const Case cases[] = {
        {"nothing runs", {}, {}, "notRunning", "", ""},
        {"Spotify paused, the other playing",
         {{spotify, playing("S", "a", "Paused")}, {rhythmbox, playing("R", "b")}}, {}, "track", "Music", "R"},
        {"both playing", {{spotify, playing("S", "a")}, {rhythmbox, playing("R", "b")}}, {}, "track", "Spotify", "S"},
        {"both paused", {{spotify, playing("S", "a", "Paused")}, {rhythmbox, playing("R", "b", "Paused")}}, {}, "track",
         "Spotify", "S"},
        {"two others paused: the first by bus name",
         {{vlc, playing("V", "a", "Paused")}, {rhythmbox, playing("R", "b", "Paused")}}, {}, "track", "Music", "R"},
        {"an other that sorts first never answers, the next one plays",
         {{vlc, playing("V", "a")}}, {rhythmbox}, "track", "Music", "V"},
        {"Spotify stopped alone", {{spotify, stopped()}}, {}, "stopped", "Spotify", ""},
        {"Spotify never answers, the other plays", {{rhythmbox, playing("R", "b")}}, {spotify}, "track", "Music", "R"},
        {"the only player never answers", {}, {vlc}, "stopped", "Music", ""},
        {"playing without a title", {{vlc, [] { auto r = playing("", ""); r.hasTitle = false; return r; }()}}, {},
         "stopped", "Music", ""},
        {"an unknown status", {{vlc, playing("T", "a", "Buffering")}}, {}, "stopped", "Music", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A tile that showed no player before: nothing to keep.
        model = std::make_unique<NowPlayingModel>(players, defaults, scheduler, &icons);
        players.running = c.running;
        players.silent = c.silent;
        refreshed();
        EXPECT_EQ(model->stateName(), c.state);
        EXPECT_EQ(model->playerName(), c.player);
        EXPECT_EQ(model->title(), c.title);
    }
}

TEST_F(NowPlayingModelTest, EveryPlayerIsAskedAndAPlayingOneWinsOverAPausedOneThatSortsFirst)
{
    connectTile();
    const QString chromium = QStringLiteral("org.mpris.MediaPlayer2.chromium.instance4021");
    auto browser = playing(QStringLiteral("A video"), {}, QStringLiteral("Paused"));
    browser.identity = QStringLiteral("Chromium");
    auto music = playing(QStringLiteral("Song"), QStringLiteral("Band"));
    music.identity = QStringLiteral("VLC media player");
    players.running.insert(chromium, browser);
    players.running.insert(rhythmbox, stopped());
    players.running.insert(vlc, music);
    refreshed();
    // Each player is read, in bus-name order, before the choice is made, so the first two do not
    // keep the playing vlc from being found.
    EXPECT_EQ(players.reads, (QStringList{chromium, rhythmbox, vlc}));
    EXPECT_EQ(model->playerName(), QStringLiteral("VLC media player"));
    EXPECT_EQ(model->title(), QStringLiteral("Song"));
    EXPECT_TRUE(model->isPlaying());

    // The commands follow the player shown.
    model->send(QStringLiteral("next track"));
    // The model's own command words are turned into MPRIS method names: "next track" goes out as
    // Next.
    EXPECT_EQ(players.commands, (QList<QPair<QString, QString>>{{vlc, QStringLiteral("Next")}}));

    // Another player starting does not take the tile from the one the user works with; once that one
    // pauses, the one playing does, and among equals the order is Spotify, then the others by name.
    players.running[chromium].playbackStatus = QStringLiteral("Playing");
    scheduler.advance(NowPlayingModel::refreshAfterCommand);
    players.answer();
    EXPECT_EQ(model->playerName(), QStringLiteral("VLC media player"));
    players.running[vlc].playbackStatus = QStringLiteral("Paused");
    refreshed();
    EXPECT_EQ(model->playerName(), QStringLiteral("Chromium"));
    // Now the shown player is paused too while two others play, so it gives way, and Spotify beats
    // rhythmbox although it sorts after it.
    players.running[chromium].playbackStatus = QStringLiteral("Paused");
    players.running.insert(spotify, playing(QStringLiteral("S"), {}));
    players.running.insert(rhythmbox, playing(QStringLiteral("R"), {}));
    refreshed();
    EXPECT_EQ(model->playerName(), QStringLiteral("Spotify"));
}

TEST_F(NowPlayingModelTest, PausingThePlayerShownKeepsItShownAndItsCommands)
{
    connectTile();
    // The shown player sorts between two paused ones, so a choice made afresh after its pause
    // would land on aaa.
    const QString aaa = QStringLiteral("org.mpris.MediaPlayer2.aaa");
    const QString mmm = QStringLiteral("org.mpris.MediaPlayer2.mmm");
    const QString zzz = QStringLiteral("org.mpris.MediaPlayer2.zzz");
    players.running.insert(aaa, playing(QStringLiteral("A"), {}, QStringLiteral("Paused")));
    players.running.insert(mmm, playing(QStringLiteral("M"), {}));
    players.running.insert(zzz, playing(QStringLiteral("Z"), {}, QStringLiteral("Paused")));
    refreshed();
    ASSERT_EQ(model->title(), QStringLiteral("M"));

    // The player pauses as the command arrives; the refresh after it still shows that player.
    model->send(QStringLiteral("playpause"));
    players.running[mmm].playbackStatus = QStringLiteral("Paused");
    scheduler.advance(NowPlayingModel::refreshAfterCommand);
    players.answer();
    EXPECT_EQ(model->title(), QStringLiteral("M"));
    EXPECT_FALSE(model->isPlaying());
    model->send(QStringLiteral("playpause"));
    EXPECT_EQ(players.commands, (QList<QPair<QString, QString>>{{mmm, QStringLiteral("PlayPause")},
                                                                 {mmm, QStringLiteral("PlayPause")}}));

    // Kept for as long as it holds a track: stopped, or gone, it gives the tile up.
    players.running[mmm] = stopped();
    // With mmm stopped, the two paused tracks are equals and the name decides: aaa first, then zzz
    // once aaa is gone.
    refreshed();
    EXPECT_EQ(model->title(), QStringLiteral("A"));
    players.running.remove(aaa);
    refreshed();
    EXPECT_EQ(model->title(), QStringLiteral("Z"));
}

TEST_F(NowPlayingModelTest, ABusFullOfPlayersHasOnlyTheFirstOnesAsked)
{
    connectTile();
    // Two digits with a leading zero make name order and number order agree: tab02 sorts before
    // tab10.
    for (int i = 0; i < 40; ++i)
        players.running.insert(QStringLiteral("org.mpris.MediaPlayer2.tab%1").arg(i, 2, 10, QLatin1Char('0')), stopped());
    players.running.insert(spotify, stopped());
    refreshed();
    // Of 41 players, Spotify and tab00 to tab14 are asked, 16 in all; the rest are not waited for
    // either, so reading ends.
    ASSERT_EQ(players.reads.size(), NowPlayingModel::maxPlayers);
    EXPECT_EQ(players.reads.first(), spotify);
    EXPECT_EQ(players.reads.last(), QStringLiteral("org.mpris.MediaPlayer2.tab14"));
    EXPECT_FALSE(model->isReading());
    EXPECT_EQ(model->playerName(), QStringLiteral("Spotify"));
}

TEST_F(NowPlayingModelTest, ARefreshWhileReadingDoesNothing)
{
    connectTile();
    players.running.insert(spotify, playing(QStringLiteral("S"), {}));
    model->refresh();
    // Dropped rather than queued: one read in total, even after the answer.
    model->refresh();
    EXPECT_TRUE(model->isReading());
    players.answer();
    EXPECT_EQ(players.reads.size(), 1);
    EXPECT_FALSE(model->isReading());
}

TEST_F(NowPlayingModelTest, CommandsGoToTheTracksPlayerThenRefreshLater)
{
    connectTile();
    model->send(QStringLiteral("playpause"));
    EXPECT_TRUE(players.commands.isEmpty()) << "no track, nothing sent";

    players.running.insert(rhythmbox, playing(QStringLiteral("R"), QStringLiteral("b")));
    refreshed();
    model->send(QStringLiteral("playpause"));
    model->send(QStringLiteral("next track"));
    model->send(QStringLiteral("quit"));
    const QList<QPair<QString, QString>> expected{{rhythmbox, QStringLiteral("PlayPause")}, {rhythmbox, QStringLiteral("Next")}};
    EXPECT_EQ(players.commands, expected);

    players.running[rhythmbox].playbackStatus = QStringLiteral("Paused");
    // The refresh is due 300 ms after the command: at 299 ms there is nothing to answer and the
    // model still shows playing, 1 ms later the paused status is read.
    scheduler.advance(299ms);
    players.answer();
    EXPECT_TRUE(model->isPlaying());
    scheduler.advance(1ms);
    players.answer();
    EXPECT_FALSE(model->isPlaying());
}

TEST_F(NowPlayingModelTest, StateChangesAreSignalledOnce)
{
    connectTile();
    players.running.insert(spotify, playing(QStringLiteral("S"), QStringLiteral("a")));
    // The one signal expected is for the change to a track; the second refresh finds the same
    // state and must stay quiet.
    QSignalSpy changed(model.get(), &NowPlayingModel::stateChanged);
    refreshed();
    refreshed();
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(NowPlayingModelTest, ThePlayerIconIsLookedUpOncePerPlayer)
{
    connectTile();
    auto reading = playing(QStringLiteral("S"), {});
    reading.desktopEntry = QStringLiteral("spotify");
    players.running.insert(spotify, reading);
    refreshed();
    EXPECT_EQ(model->playerIcon(), QString()) << "not installed: the pink square";
    // A failed lookup is not remembered, a found icon is. After the hit, the source is emptied and
    // the lookup count must stay where it was, which shows that the answer comes from memory.
    icons.installSquare(QStringLiteral("spotify"), Qt::green);
    EXPECT_EQ(model->playerIcon(), QStringLiteral("spotify")) << "installed since: asked again";
    const int asked = icons.lookups.value(QStringLiteral("spotify"));
    icons.installed.clear();
    EXPECT_EQ(model->playerIcon(), QStringLiteral("spotify")) << "kept for the process";
    EXPECT_EQ(icons.lookups.value(QStringLiteral("spotify")), asked);
}

} // namespace now_playing_model_test
