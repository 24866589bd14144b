#include "NowPlayingModel.h"

#include "platform/AppIconSource.h"
#include "platform/MediaPlayers.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"

#include <QtCore/QPointer>
#include <QtCore/QUrl>

namespace quorvelle {

namespace {

const QString nowPlayingModelConnectedKey = QStringLiteral("nowPlayingConnected");
const QString nowPlayingModelSpotifyBus = QStringLiteral("org.mpris.MediaPlayer2.spotify");

} // namespace

NowPlayingModel::NowPlayingModel(MediaPlayers& players, UserDefaults& defaults, Scheduler& scheduler,
                                 const AppIconSource* icons, QObject* parent)
    : QObject(parent)
    , m_players(players)
    , m_defaults(defaults)
    , m_scheduler(scheduler)
    , m_icons(icons)
{
    m_state.kind = m_defaults.boolValue(nowPlayingModelConnectedKey) ? Kind::NotRunning : Kind::NotConnected;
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
    if (const auto found = m_iconSources.constFind(entry); found != m_iconSources.cend())
        return *found;
    if (m_icons->iconForApplication(entry).isNull())
        return {};
    const QString source = QStringLiteral("image://appicon/") + QString::fromLatin1(QUrl::toPercentEncoding(entry));
    m_iconSources.insert(entry, source);
    return source;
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
    m_defaults.setBool(nowPlayingModelConnectedKey, true);
    refresh();
}

void NowPlayingModel::refresh()
{
    if (!m_defaults.boolValue(nowPlayingModelConnectedKey)) {
        setState(State{});
        return;
    }
    if (m_isReading)
        return;
    m_isReading = true;
    m_players.players([self = QPointer(this)](const QStringList& names) {
        if (!self)
            return;
        QList<Player> candidates;
        if (names.contains(nowPlayingModelSpotifyBus))
            candidates.append(Player{PlayerRole::Spotify, nowPlayingModelSpotifyBus, QStringLiteral("Spotify"), {}});
        for (const QString& name : names) {
            if (name != nowPlayingModelSpotifyBus) {
                candidates.append(Player{PlayerRole::Music, name, QStringLiteral("Music"), {}});
                break;
            }
        }
        if (candidates.isEmpty()) {
            self->m_isReading = false;
            self->setState(State{Kind::NotRunning, {}, {}, {}, false});
            return;
        }
        self->readNext(candidates, {});
    });
}

void NowPlayingModel::readNext(QList<Player> candidates, QList<State> results)
{
    if (results.size() == candidates.size()) {
        m_isReading = false;
        setState(choose(results));
        return;
    }
    const Player player = candidates.at(results.size());
    m_players.read(player.busName, [self = QPointer(this), player, candidates, results](
                                       const std::optional<MediaPlayerReading>& reading) mutable {
        if (!self)
            return;
        results.append(stateOf(player, reading));
        self->readNext(std::move(candidates), std::move(results));
    });
}

NowPlayingModel::State NowPlayingModel::stateOf(const Player& asked, const std::optional<MediaPlayerReading>& reading)
{
    Player player = asked;
    if (reading) {
        player.desktopEntry = reading->desktopEntry;
        if (player.role == PlayerRole::Music && !reading->identity.trimmed().isEmpty())
            player.name = reading->identity.trimmed();
    }
    State state{Kind::Stopped, player, {}, {}, false};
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

NowPlayingModel::State NowPlayingModel::choose(const QList<State>& results)
{
    for (const State& state : results)
        if (state.kind == Kind::Track && state.isPlaying)
            return state;
    for (const State& state : results)
        if (state.kind == Kind::Track)
            return state;
    if (!results.isEmpty())
        return results.first();
    return State{Kind::NotRunning, {}, {}, {}, false};
}

void NowPlayingModel::send(const QString& command)
{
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
    m_scheduler.after(refreshAfterCommand, this, [this] { refresh(); });
}

} // namespace quorvelle
