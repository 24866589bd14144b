#pragma once

#include <PellandrineCore/notices/AnimationFile.h>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

class SystemLog;

// Our own animation player: it loads one of the application's animation files (resource name +
// ".anim"), keeps the file's number inputs and one-shot triggers, and runs a clock that moves only
// while playing, at the frame rate asked for. The drawing is QML (each artboard's scene, in the
// room that plays it) that reads `time`, `numbers`, `trigger` and `triggerProgress`; nothing else
// advances, so a paused player costs nothing.
//
// A missing, empty or malformed file leaves the player unloaded (one line to the system log, once
// per file): every input and trigger is then skipped, and views show their fallback.
//     AnimationPlayer { resource: "weather"; artboard: "Weather"; stateMachine: "WeatherMachine" }
class AnimationPlayer : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Set once, at creation; the file is read when the QML object is complete.
    Q_PROPERTY(QString resource READ resource WRITE setResource NOTIFY loadedChanged)
    Q_PROPERTY(QString artboard READ artboard WRITE setArtboard NOTIFY loadedChanged)
    Q_PROPERTY(QString stateMachine READ stateMachine WRITE setStateMachine NOTIFY loadedChanged)
    Q_PROPERTY(bool autoPlay READ autoPlay WRITE setAutoPlay NOTIFY loadedChanged)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY loadedChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(int framesPerSecond READ framesPerSecond NOTIFY framesPerSecondChanged)
    // Seconds the state machine has advanced.
    Q_PROPERTY(double time READ time NOTIFY frameChanged)
    Q_PROPERTY(QVariantMap numbers READ numbers NOTIFY numbersChanged)
    // The one-shot playing now ("" for none) and how far it is, 0...1.
    Q_PROPERTY(QString trigger READ trigger NOTIFY frameChanged)
    Q_PROPERTY(double triggerProgress READ triggerProgress NOTIFY frameChanged)
public:
    static constexpr int defaultFramesPerSecond = 30;

    explicit AnimationPlayer(QObject* parent = nullptr);
    // Loads the file at once.
    AnimationPlayer(const QString& resource, const QString& artboard, const QString& stateMachine, bool autoPlay,
                    QObject* parent = nullptr);

    // Where the animation files are looked up: the application's resources unless a test says
    // otherwise. Changing it forgets which failures were already logged.
    static void setResourceFolder(const QString& folder);
    [[nodiscard]] static QString resourceFolder();
    // Where a file that cannot be used is reported; nothing is reported without one.
    static void setLog(SystemLog* log);
    // Whether the folder holds a file for `resource`, readable or not.
    [[nodiscard]] static bool hasResource(const QString& resource);

    [[nodiscard]] QString resource() const { return m_resource; }
    void setResource(const QString& resource);
    [[nodiscard]] QString artboard() const { return m_artboard; }
    void setArtboard(const QString& artboard);
    [[nodiscard]] QString stateMachine() const { return m_stateMachine; }
    void setStateMachine(const QString& stateMachine);
    [[nodiscard]] bool autoPlay() const { return m_autoPlay; }
    void setAutoPlay(bool autoPlay);

    [[nodiscard]] bool isLoaded() const { return m_file.has_value(); }
    [[nodiscard]] bool isPlaying() const { return m_playing; }
    [[nodiscard]] int framesPerSecond() const { return m_framesPerSecond; }
    [[nodiscard]] double time() const { return m_time; }
    [[nodiscard]] QVariantMap numbers() const;
    [[nodiscard]] QString trigger() const { return m_trigger; }
    [[nodiscard]] double triggerProgress() const;
    // The value of a number input; none when the file has no such input.
    [[nodiscard]] std::optional<double> number(const QString& name) const;

    // Resumes or stops the clock. Nothing without a file.
    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    // The rate of the clock while playing (1...60 frames a second).
    Q_INVOKABLE void setPreferredFramesPerSecond(int framesPerSecond);
    // Sets a number input, kept at 32-bit precision as the file's numbers are; false (and nothing
    // changed) when the file has no such input or is not loaded.
    Q_INVOKABLE bool setNumber(const QString& name, double value);
    // Starts a one-shot from its beginning; false when the file has no such trigger.
    Q_INVOKABLE bool fire(const QString& name);
    // Moves the clock on by `seconds`, as one frame does; the frame timer calls it, and a test
    // that wants an exact frame.
    Q_INVOKABLE void advance(double seconds);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void loadedChanged();
    void playingChanged();
    void framesPerSecondChanged();
    void frameChanged();
    void numbersChanged();
    // Each time a trigger starts.
    void fired(const QString& name);

private:
    void load();
    void updateTimer();

    QString m_resource;
    QString m_artboard;
    QString m_stateMachine;
    bool m_autoPlay = true;
    bool m_complete = false;
    std::optional<pellandrine::AnimationFile> m_file;
    QMap<QString, double> m_numbers;
    bool m_playing = false;
    int m_framesPerSecond = defaultFramesPerSecond;
    double m_time = 0;
    QString m_trigger;
    double m_triggerStartedAt = 0;
    double m_triggerSeconds = 0;
    QTimer m_frames;
};

} // namespace quorvelle
