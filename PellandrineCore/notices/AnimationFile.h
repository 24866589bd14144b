#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// What one of our animation files offers: its artboard and state machine, the number inputs with
// their starting values, and the triggers with how long each one plays. The drawing itself is the
// application's; the file names what may be driven. The format is a JSON object of our own:
//     {"format": "quorvelle-animation", "version": 1, "artboard": "Buddy",
//      "stateMachine": "BuddyMachine", "numbers": {"status": 0}, "triggers": {"wave": 1.4}}
struct AnimationFile {
    static constexpr qsizetype maxBytes = 64 * 1024;
    static constexpr int maxInputs = 64;
    // The longest a one-shot may play, in seconds.
    static constexpr double maxTriggerSeconds = 10;

    QString artboard;
    QString stateMachine;
    QMap<QString, double> numbers;
    QMap<QString, double> triggerSeconds;

    // Parses strictly: every key known, every value of its kind, names plain identifiers, numbers
    // finite, durations within (0, 10] seconds, and the artboard and state machine the ones the
    // caller expects. None with a one-line reason in `error` otherwise.
    [[nodiscard]] static std::optional<AnimationFile> parse(const QByteArray& data, const QString& artboard,
                                                            const QString& stateMachine, QString* error);
};

} // namespace pellandrine
