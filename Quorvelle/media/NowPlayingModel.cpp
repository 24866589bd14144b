/*
 * Picks one media player to show and sends it play, pause and skip commands. refresh() gets the
 * bus names, candidates() orders and caps them, readAll() asks each one, stateOf() turns an answer
 * into a state, and choose() picks one when the last answer is in. The result lands in m_state,
 * which also tells the next choice which player was shown and send() where a command goes. No
 * player is read until the stored connected setting is true, and callbacks hold a QPointer, so an
 * answer that comes after the model is destroyed is dropped.
 */
#include "NowPlayingModel.h"

#include "MediaLog.h"

#include "platform/AppIconSource.h"
#include "platform/MediaPlayers.h"
#include "platform/Scheduler.h"

#include <QtCore/QPointer>

#include <memory>

namespace quorvelle {

namespace {

const QString nowPlayingModelConnectedKey = QStringLiteral("nowPlayingConnected");
const QString nowPlayingModelSpotifyBus = QStringLiteral("org.mpris.MediaPlayer2.spotify");

} // namespace

NowPlayingModel::NowPlayingModel(MediaPlayers& players, UserDefaults& defaults, Scheduler& scheduler,
                                 const AppIconSource* icons, QObject* parent)
    : QObject(parent)
    , m_players(players)
    , m_connected(defaults, nowPlayingModelConnectedKey, false)
    , m_scheduler(scheduler)
    , m_icons(icons)
{
    m_state.kind = m_connected.value() ? Kind::NotRunning : Kind::NotConnected;
}

QString NowPlayingModel::stateName() const
{
    switch (m_state.kind) {
    case Kind::Stopped:
        return QStringLiteral("stopped");
    case Kind::Track:
        return QStringLiteral("track");
    case Kind::NotConnected:
        return QStringLiteral("notConnected");
    case Kind::NotRunning:
        return QStringLiteral("notRunning");
    }
    return QStringLiteral("notRunning");
}

QString NowPlayingModel::playerIcon() const
{
    const QString entry = m_state.player.desktopEntry;
    if (entry.isEmpty() || !m_icons || (m_state.kind != Kind::Track && m_state.kind != Kind::Stopped))
        return {};
    // Only icons that were found are remembered; an entry without one is looked up again at each
    // call, so an icon that appears later is still picked up.
    if (m_playersWithIcons.contains(entry))
        return entry;
    if (m_icons->iconForApplication(entry).isNull())
        return {};
    m_playersWithIcons.insert(entry);
    return entry;
}

void NowPlayingModel::setState(const State& state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void NowPlayingModel::connectPlayers()
{
    // Has to come before refresh(), which reads no players while this setting is false.
    m_connected.assign(true);
    refresh();
}

void NowPlayingModel::refresh()
{
    if (!m_connected.value()) {
        setState(State{});
        return;
    }
    // A call during a reading is dropped, not queued. Every path that ends a reading must
    // therefore clear m_isReading, or no later refresh would get past this line.
    if (m_isReading)
        return;
    m_isReading = true;
    m_players.players([self = QPointer(this)](const QStringList& names) {
        if (!self)
            return;
        const QList<Player> asked = candidates(names);
        if (asked.isEmpty()) {
            self->m_isReading = false;
            self->setState(State{Kind::NotRunning, {}, {}, {}, false});
            return;
        }
        self->readAll(asked);
    });
}

QList<NowPlayingModel::Player> NowPlayingModel::candidates(const QStringList& busNames)
{
    QList<Player> asked;
    // Spotify goes first, which puts it ahead of the others in choose() when no shown player
    // decides.
    if (busNames.contains(nowPlayingModelSpotifyBus))
        asked.append(Player{PlayerRole::Spotify, nowPlayingModelSpotifyBus, QStringLiteral("Spotify"), {}});
    QStringList others;
    for (const QString& name : busNames)
        if (name != nowPlayingModelSpotifyBus && !others.contains(name))
            others.append(name);
    // Sorted so that the order of the bus's list does not affect which players fall within the
    // limit or win a tie. The limit counts Spotify too.
    others.sort();
    for (const QString& name : others) {
        if (asked.size() >= maxPlayers)
            break;
        asked.append(Player{PlayerRole::Music, name, QStringLiteral("Music"), {}});
    }
    return asked;
}

void NowPlayingModel::readAll(const QList<Player>& asked)
{
    // All players are asked at once: each answers or times out on its own, so one that hangs holds
    // the reading up for one time-out, not one per player behind it.
    struct Reading {
        QList<std::optional<State>> results;
        qsizetype waiting = 0;
    };
    // Shared by the callbacks, as it has to live on after this function returns, until the last of
    // them is done.
    auto reading = std::make_shared<Reading>();
    reading->results.resize(asked.size());
    // Set to the full number before the first read, so an answer that came at once could not end
    // the reading early.
    reading->waiting = asked.size();
    for (qsizetype index = 0; index < asked.size(); ++index) {
        const Player player = asked.at(index);
        m_players.read(player.busName, [self = QPointer(this), player, index, reading](
                                           const std::optional<MediaPlayerReading>& answer) {
            // A second answer for the same player is ignored; counting it would end the reading
            // while another player's result is still empty.
            if (!self || reading->results.at(index))
                return;
            reading->results[index] = stateOf(player, answer);
            if (--reading->waiting > 0)
                return;
            QList<State> results;
            for (const auto& result : reading->results)
                results.append(*result);
            self->m_isReading = false;
            // A reference to the live state, so the comparison for the log has to run before
            // setState() replaces it.
            const State& shown = self->m_state;
            const State chosen = choose(results, shown.kind == Kind::Track ? shown.player.busName : QString());
            // On a change only: the players are read every few seconds.
            if (chosen.player.busName != shown.player.busName || chosen.kind != shown.kind)
                qCDebug(lcMedia).noquote() << "player chosen:"
                                           << (chosen.player.busName.isEmpty() ? QStringLiteral("none")
                                                                               : chosen.player.busName)
                                           << "of" << results.size() << "asked,"
                                           << (chosen.kind != Kind::Track ? "nothing playing"
                                               : chosen.isPlaying       ? "playing"
                                                                        : "paused");
            self->setState(chosen);
        });
    }
}

NowPlayingModel::State NowPlayingModel::stateOf(const Player& asked, const std::optional<MediaPlayerReading>& reading)
{
    Player player = asked;
    if (reading) {
        player.desktopEntry = reading->desktopEntry;
        // Spotify keeps its fixed name; another player takes the name it reports, or stays "Music"
        // when that is blank.
        if (player.role == PlayerRole::Music && !reading->identity.trimmed().isEmpty())
            player.name = reading->identity.trimmed();
    }
    State state{Kind::Stopped, player, {}, {}, false};
    // No answer, no title or a status other than playing or paused all leave the player as
    // stopped. It stays in the results, so choose() can still fall back on it.
    if (!reading || !reading->hasTitle)
        return state;
    const QString& status = reading->playbackStatus;
    if (status != QLatin1String("Playing") && status != QLatin1String("Paused"))
        return state;
    state.kind = Kind::Track;
    state.title = reading->title;
    state.artist = reading->artist;
    state.isPlaying = status == QLatin1String("Playing");
    return state;
}

// A playing track beats a paused one, and within each group the player already shown wins over an
// earlier one in the list. With B shown, A and B both playing gives B, but A playing and B paused
// gives A. With no track at all the first result is taken, which is a stopped player.
NowPlayingModel::State NowPlayingModel::choose(const QList<State>& results, const QString& keptBus)
{
    const auto firstTrack = [&](bool playing) -> const State* {
        const State* first = nullptr;
        for (const State& state : results) {
            if (state.kind != Kind::Track || (playing && !state.isPlaying))
                continue;
            if (!keptBus.isEmpty() && state.player.busName == keptBus)
                return &state;
            if (!first)
                first = &state;
        }
        return first;
    };
    if (const State* state = firstTrack(true))
        return *state;
    if (const State* state = firstTrack(false))
        return *state;
    if (!results.isEmpty())
        return results.first();
    return State{Kind::NotRunning, {}, {}, {}, false};
}

void NowPlayingModel::send(const QString& command)
{
    // Only a shown track takes commands, so the bus name used below is that of the player the
    // state was read from.
    if (m_state.kind != Kind::Track)
        return;
    QString method;
    if (command == QLatin1String("playpause"))
        method = QStringLiteral("PlayPause");
    else if (command == QLatin1String("next track"))
        method = QStringLiteral("Next");
    else
        return;
    m_players.command(m_state.player.busName, method);
    // The new state is read after a delay instead of being assumed from the command, so m_state
    // changes only by what players report.
    m_scheduler.after(refreshAfterCommand, this, [this] { refresh(); });
}

} // namespace quorvelle
