#pragma once

#include "storage/StoredSetting.h"

#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace quorvelle {

class AppIconSource;
class MediaPlayers;
struct MediaPlayerReading;
class Scheduler;

// What the music player plays, read over MPRIS, and its play/pause and next commands. Nothing is
// asked on the bus before the user connects the now-playing tile. It has no timer: the tile
// refreshes it while it is shown.
class NowPlayingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by LiveModels")
    // "notConnected", "notRunning", "stopped" or "track" ("denied" has no cause on Linux).
    Q_PROPERTY(QString state READ stateName NOTIFY stateChanged)
    // The player of a stopped or track state: its shown name and the desktop-file id of its icon
    // ("" when it has none).
    Q_PROPERTY(QString playerName READ playerName NOTIFY stateChanged)
    Q_PROPERTY(QString playerIcon READ playerIcon NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString artist READ artist NOTIFY stateChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY stateChanged)
public:
    enum class Kind { Stopped, Track, NotConnected, NotRunning };

    // Spotify, or any other MPRIS player ("Music").
    enum class PlayerRole { Spotify, Music };
    struct Player {
        PlayerRole role = PlayerRole::Spotify;
        QString busName;
        // "Spotify"; for the other player its Identity, or "Music".
        QString name;
        QString desktopEntry;
        friend bool operator==(const Player&, const Player&) = default;
    };
    struct State {
        Kind kind = Kind::NotConnected;
        Player player;
        QString title;
        QString artist;
        bool isPlaying = false;
        friend bool operator==(const State&, const State&) = default;
    };

    // All must outlive the model; `icons` may be null (no player icons).
    NowPlayingModel(MediaPlayers& players, UserDefaults& defaults, Scheduler& scheduler,
                    const AppIconSource* icons, QObject* parent = nullptr);

    [[nodiscard]] const State& current() const { return m_state; }
    [[nodiscard]] QString stateName() const;
    [[nodiscard]] QString playerName() const { return m_state.player.name; }
    [[nodiscard]] QString playerIcon() const;
    [[nodiscard]] QString title() const { return m_state.title; }
    [[nodiscard]] QString artist() const { return m_state.artist; }
    [[nodiscard]] bool isPlaying() const { return m_state.isPlaying; }
    [[nodiscard]] bool isReading() const { return m_isReading; }

    // Reads the players unless a reading runs; returns at once.
    Q_INVOKABLE void refresh();
    // "playpause" or "next track" to the player of the current track, then a refresh 0.3 s later;
    // nothing in any other state, and nothing for another command.
    Q_INVOKABLE void send(const QString& command);
    // The tile's Connect: remembers the user's yes, then refreshes.
    Q_INVOKABLE void connectPlayers();

    // The state one player's answer gives (nothing: it did not answer).
    [[nodiscard]] static State stateOf(const Player& player, const std::optional<MediaPlayerReading>& reading);
    // The players asked, in the order they are preferred: Spotify, then the others by bus name,
    // at most `maxPlayers` in all.
    [[nodiscard]] static QList<Player> candidates(const QStringList& busNames);
    // A playing track before a paused one; among either, the player on `keptBus` (the one shown,
    // and so the one the user last commanded) before the first in order; else the first answer,
    // else not running. Pausing the music shown keeps it shown, rather than a paused browser tab
    // whose name sorts first.
    [[nodiscard]] static State choose(const QList<State>& results, const QString& keptBus = {});

    // A bus with more players than this (a stuck session full of stale browser tabs) has only the
    // first ones asked.
    static constexpr qsizetype maxPlayers = 16;

    static constexpr std::chrono::milliseconds refreshAfterCommand{300};

signals:
    void stateChanged();

private:
    void setState(const State& state);
    void readAll(const QList<Player>& asked);

    MediaPlayers& m_players;
    // Whether the user has connected the players; read at each refresh.
    StoredSetting<bool> m_connected;
    Scheduler& m_scheduler;
    const AppIconSource* m_icons;
    State m_state;
    bool m_isReading = false;
    // Players whose icon was found, for the life of the model; one without is asked again.
    mutable QSet<QString> m_playersWithIcons;
};

} // namespace quorvelle
