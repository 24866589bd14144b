#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The status-line hook that feeds the Claude plan limits: the script Claude Code runs for its
// status line, and the patch of Claude Code's settings object that installs and removes it. Only
// the settings' "statusLine" object is touched, and of it only "type" and "command".
namespace ClaudeStatusLine {

// The user's own status-line command as saved when the hook was installed.
struct SavedCommand {
    enum class State {
        // There was none.
        none,
        // `command` holds it.
        saved,
        // It was saved but cannot be read back now: nothing may be removed.
        unreadable,
    };
    State state = State::none;
    QString command;

    friend bool operator==(const SavedCommand&, const SavedCommand&) = default;
};

struct Installed {
    QJsonObject settings;
    // The command the hook displaced; nothing when there was none or the hook was in place.
    std::optional<QString> previousCommand;

    friend bool operator==(const Installed&, const Installed&) = default;
};

// The hook script: saves every status-line input that carries rate limits to `statusFile`
// (whole, through a temporary file and a rename), then runs the command kept in
// `previousCommandFile`, if any, with the same input.
[[nodiscard]] QString scriptText(const QString& statusFile, const QString& previousCommandFile);

// `path` as one word for a POSIX shell: in single quotes, each single quote inside written '\''.
[[nodiscard]] QString shellQuoted(const QString& path);
// The command the settings get: the script's path, shell-quoted, since Claude Code runs the
// command through a shell.
[[nodiscard]] QString command(const QString& scriptPath);

// Points the status line at the script and hands back the command it displaced. A settings
// object whose status line already runs the script (in the quoted form, or the bare path an
// earlier version wrote, which is brought to the quoted form) gives no previous command, so
// the hook is never saved as the user's own command.
[[nodiscard]] Installed install(const QJsonObject& settings, const QString& scriptPath);

// Puts back what `install` replaced: the saved command, or no status line when there was none.
// Leaves the settings as they are when the status line no longer runs the script (the user has
// changed it) and when the saved command cannot be read (removing the status line would lose
// the user's own). A saved command that runs the script itself counts as none.
[[nodiscard]] QJsonObject restore(const QJsonObject& settings, const QString& scriptPath,
                                  const SavedCommand& previous);

// Whether the settings' status line runs the script, in either form `install` recognises.
[[nodiscard]] bool isInstalled(const QJsonObject& settings, const QString& scriptPath);

// Reads the saved command from the file `install`'s caller kept it in: a missing file is none,
// a file that exists but cannot be read whole, or is not text, is unreadable.
[[nodiscard]] SavedCommand readSavedCommand(const QString& path);

} // namespace ClaudeStatusLine

} // namespace pellandrine
