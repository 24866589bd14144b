/*
 * Keeps the clock, number inputs and one-shot triggers of an animation read from a resource file,
 * and leaves the drawing to whoever reads that state. The setters only gather names until
 * componentComplete() closes them and has load() read the file, once per player. play(), fire()
 * and advance() do nothing unless that load succeeded. The frame timer runs only while playing and
 * each tick goes through advance(), where m_time moves; a trigger is measured on that same clock.
 * The folder, the log and the set of reported paths are shared by all players.
 */
#include "AnimationPlayer.h"

#include "platform/SystemLog.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

namespace quorvelle {

namespace AnimationPlayerShared {

QString& folder()
{
    static QString value = QStringLiteral(":/animations");
    return value;
}

SystemLog*& log()
{
    static SystemLog* value = nullptr;
    return value;
}

// Each unusable file is reported once, not once per view that shows it.
QSet<QString>& reported()
{
    static QSet<QString> value;
    return value;
}

QString pathOf(const QString& resource)
{
    return folder() + QLatin1Char('/') + resource + QStringLiteral(".anim");
}

} // namespace AnimationPlayerShared

AnimationPlayer::AnimationPlayer(QObject* parent)
    : QObject(parent)
{
    m_frames.setTimerType(Qt::PreciseTimer);
    // The step is the nominal frame length, not the time measured, so a late tick delays the
    // animation instead of making it jump.
    connect(&m_frames, &QTimer::timeout, this, [this] { advance(1.0 / m_framesPerSecond); });
}

AnimationPlayer::AnimationPlayer(const QString& resource, const QString& artboard, const QString& stateMachine,
                                 bool autoPlay, QObject* parent)
    : AnimationPlayer(parent)
{
    m_resource = resource;
    m_artboard = artboard;
    m_stateMachine = stateMachine;
    m_autoPlay = autoPlay;
    // No QML engine completes an object made from C++, so it is done here, after the four fields
    // are set: load() reads them.
    componentComplete();
}

void AnimationPlayer::setResourceFolder(const QString& folder)
{
    AnimationPlayerShared::folder() = folder;
    // Players that are already complete keep what they loaded; the new folder counts for later
    // loads and hasResource() calls.
    AnimationPlayerShared::reported().clear();
}

QString AnimationPlayer::resourceFolder()
{
    return AnimationPlayerShared::folder();
}

void AnimationPlayer::setLog(SystemLog* log)
{
    AnimationPlayerShared::log() = log;
}

bool AnimationPlayer::hasResource(const QString& resource)
{
    return !resource.isEmpty() && QFileInfo(AnimationPlayerShared::pathOf(resource)).isFile();
}

void AnimationPlayer::setResource(const QString& resource)
{
    // The file is read only once, so a change after completion is dropped without a signal.
    if (m_complete || m_resource == resource)
        return;
    m_resource = resource;
    emit loadedChanged();
}

void AnimationPlayer::setArtboard(const QString& artboard)
{
    if (m_complete || m_artboard == artboard)
        return;
    m_artboard = artboard;
    emit loadedChanged();
}

void AnimationPlayer::setStateMachine(const QString& stateMachine)
{
    if (m_complete || m_stateMachine == stateMachine)
        return;
    m_stateMachine = stateMachine;
    emit loadedChanged();
}

void AnimationPlayer::setAutoPlay(bool autoPlay)
{
    if (m_complete || m_autoPlay == autoPlay)
        return;
    m_autoPlay = autoPlay;
    emit loadedChanged();
}

void AnimationPlayer::componentComplete()
{
    if (m_complete)
        return;
    // Set before load(), whose signals may run handlers: a setter called from one is then already
    // ignored.
    m_complete = true;
    load();
    if (m_file && m_autoPlay)
        play();
}

void AnimationPlayer::load()
{
    // A name without a file ends here with no log line; the report below is for a file that is
    // there but cannot be opened or parsed.
    if (!hasResource(m_resource))
        return;
    const QString path = AnimationPlayerShared::pathOf(m_resource);
    QString error;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
    } else {
        // One byte more than allowed is enough to tell a file that is too large.
        const QByteArray data = file.read(pellandrine::AnimationFile::maxBytes + 1);
        m_file = pellandrine::AnimationFile::parse(data, m_artboard, m_stateMachine, &error);
    }
    if (m_file) {
        // The inputs are changed in this copy, so the parsed file keeps its starting values.
        m_numbers = m_file->numbers;
        emit loadedChanged();
        emit numbersChanged();
        return;
    }
    // A path is marked as reported only when a log is set, so a failure met before setLog() can
    // still be reported by a later player.
    if (SystemLog* log = AnimationPlayerShared::log(); log && !AnimationPlayerShared::reported().contains(path)) {
        AnimationPlayerShared::reported().insert(path);
        log->write(QStringLiteral("cannot play the animation \"%1\", showing its symbol").arg(m_resource), error);
    }
}

QVariantMap AnimationPlayer::numbers() const
{
    QVariantMap map;
    for (auto it = m_numbers.cbegin(); it != m_numbers.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

double AnimationPlayer::triggerProgress() const
{
    if (m_trigger.isEmpty() || m_triggerSeconds <= 0)
        return 0;
    // A trigger of 0.5 s started at time 2.0 is at 0.5 when the clock reads 2.25.
    return std::clamp((m_time - m_triggerStartedAt) / m_triggerSeconds, 0.0, 1.0);
}

std::optional<double> AnimationPlayer::number(const QString& name) const
{
    const auto it = m_numbers.constFind(name);
    if (it == m_numbers.cend())
        return std::nullopt;
    return *it;
}

void AnimationPlayer::play()
{
    if (!m_file || m_playing)
        return;
    m_playing = true;
    updateTimer();
    emit playingChanged();
}

void AnimationPlayer::pause()
{
    if (!m_playing)
        return;
    m_playing = false;
    updateTimer();
    emit playingChanged();
}

void AnimationPlayer::setPreferredFramesPerSecond(int framesPerSecond)
{
    // The lower bound also keeps the divisions by the rate away from zero.
    const int rate = std::clamp(framesPerSecond, 1, 60);
    if (rate == m_framesPerSecond)
        return;
    m_framesPerSecond = rate;
    updateTimer();
    emit framesPerSecondChanged();
}

bool AnimationPlayer::setNumber(const QString& name, double value)
{
    const auto it = m_numbers.find(name);
    if (it == m_numbers.end() || !std::isfinite(value))
        return false;
    // Narrowed before the comparison: 0.1 is stored as about 0.1000000015, so comparing the raw
    // value would signal a change each time 0.1 is set again.
    const double stored = double(float(value));
    if (*it != stored) {
        *it = stored;
        emit numbersChanged();
    }
    return true;
}

bool AnimationPlayer::fire(const QString& name)
{
    if (!m_file)
        return false;
    const auto it = m_file->triggerSeconds.constFind(name);
    if (it == m_file->triggerSeconds.cend())
        return false;
    // Replaces a trigger still running. While paused it starts too, but stays at progress 0 until
    // the clock moves.
    m_trigger = name;
    m_triggerStartedAt = m_time;
    m_triggerSeconds = *it;
    emit fired(name);
    emit frameChanged();
    return true;
}

void AnimationPlayer::advance(double seconds)
{
    if (!m_file || !std::isfinite(seconds) || seconds <= 0)
        return;
    m_time += seconds;
    // Cleared before frameChanged(), so readers find the ended trigger as "" with progress 0.
    if (!m_trigger.isEmpty() && m_time - m_triggerStartedAt >= m_triggerSeconds)
        m_trigger.clear();
    emit frameChanged();
}

void AnimationPlayer::updateTimer()
{
    if (!m_playing) {
        m_frames.stop();
        return;
    }
    const int interval = int(std::lround(1000.0 / m_framesPerSecond));
    // Starting a running QTimer begins its wait anew, so it is restarted only for a new interval:
    // 33 ms at 30 frames a second, 17 ms at 60.
    if (!m_frames.isActive() || m_frames.interval() != interval)
        m_frames.start(interval);
}

} // namespace quorvelle
