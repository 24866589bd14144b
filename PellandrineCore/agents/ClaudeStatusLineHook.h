#pragma once

#include "ClaudeHookFiles.h"

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// Connects and disconnects the status-line hook in the user's Claude Code settings. The settings
// are the user's: only "statusLine" is changed, every other value is written back as it was read,
// the file is backed up before our first write and again at every connect that finds it changed
// since, and a file that cannot be read or parsed is never replaced. Each operation gives nothing on success, else a sentence saying what failed.
namespace ClaudeStatusLineHook {

// Settings larger than this are not read: no settings file comes near it.
inline constexpr qint64 maxSettingsBytes = 4 << 20;

// Puts the hook in place: the script (rewritten when missing or not ours, mode 0755), the user's
// own command saved aside, and the settings pointing at the script. Settings that already run the
// script are left as they are.
[[nodiscard]] std::optional<QString> install(const ClaudeHookFiles& files);

// Puts the user's own status line back and deletes the status file. When the settings then hold
// just what the backup holds, the backup's bytes are written, so the user gets their file back as
// they wrote it. Settings that do not run the
// script are not written. Fails, changing nothing, when the settings or the saved command cannot
// be read.
[[nodiscard]] std::optional<QString> remove(const ClaudeHookFiles& files);

// Writes `settings` as Claude Code's settings: pretty, keys sorted, "/" unescaped, atomically, in
// place of a symbolic link's target and with the file's mode kept; the first write backs the old
// file up.
[[nodiscard]] std::optional<QString> saveSettings(const ClaudeHookFiles& files, const QJsonObject& settings);

// Whether the settings file, read now, runs the script. A file that cannot be read runs nothing.
[[nodiscard]] bool isInstalled(const ClaudeHookFiles& files);

} // namespace ClaudeStatusLineHook

} // namespace pellandrine
