#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace quorvelle {

// What a media player reports about itself and its current track.
struct MediaPlayerReading {
    // Its MPRIS Identity; may be empty.
    QString identity;
    // Its desktop-file id (MPRIS DesktopEntry); may be empty.
    QString desktopEntry;
    // "Playing", "Paused" or "Stopped" (anything else counts as stopped).
    QString playbackStatus;
    // Empty when the player reports none or one of another type; cut to a sane length.
    QString title;
    QString artist;
    bool hasTitle = false;
};

// The media players on the session bus (MPRIS). Every call is asynchronous and answered on the
// main thread within about a second, also when a player never answers.
class MediaPlayers {
public:
    using PlayersAnswer = std::function<void(QStringList)>;
    using ReadingAnswer = std::function<void(std::optional<MediaPlayerReading>)>;

    virtual ~MediaPlayers() = default;

    // The bus names of the running players ("org.mpris.MediaPlayer2.<name>"), sorted.
    virtual void players(PlayersAnswer done) = 0;
    // Nothing when the player does not answer in time or answers with an error.
    virtual void read(const QString& busName, ReadingAnswer done) = 0;
    // Calls one method of the player interface ("PlayPause" or "Next"); its outcome is not reported.
    virtual void command(const QString& busName, const QString& method) = 0;
};

} // namespace quorvelle
