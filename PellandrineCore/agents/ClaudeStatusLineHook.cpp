#include "ClaudeStatusLineHook.h"

#include "ClaudeStatusLine.h"
#include "SmallFile.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonParseError>

#include <cmath>
#include <sys/stat.h>

namespace pellandrine {

namespace {

constexpr mode_t kClaudeHookScriptMode = 0755;
constexpr mode_t kClaudeHookPrivateMode = 0600;
// The script is a few hundred bytes; anything far larger in its place is not ours.
constexpr qint64 kClaudeHookMaxScriptBytes = 1 << 16;

struct ClaudeHookSettings {
    enum class State { missing, object, corrupt };
    State state = State::missing;
    QJsonObject object;
    QString error;
};

ClaudeHookSettings claudeHookReadSettings(const ClaudeHookFiles& files)
{
    const SmallFile file = SmallFile::read(files.settingsFile, ClaudeStatusLineHook::maxSettingsBytes);
    if (file.state == SmallFile::State::missing)
        return {};
    const auto corrupt = [&files](const QString& why) {
        return ClaudeHookSettings{ClaudeHookSettings::State::corrupt, {},
                                  QStringLiteral("Claude Code's settings %1 cannot be read (%2); nothing was changed")
                                      .arg(files.settingsFile, why)};
    };
    if (file.state == SmallFile::State::unreadable)
        return ClaudeHookSettings{ClaudeHookSettings::State::corrupt, {},
                                  QStringLiteral("Claude Code's settings cannot be read (%1); nothing was changed")
                                      .arg(file.error)};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return corrupt(QStringLiteral("not JSON: ") + error.errorString());
    if (!document.isObject())
        return corrupt(QStringLiteral("not a JSON object"));
    return {ClaudeHookSettings::State::object, document.object(), {}};
}

std::optional<QString> claudeHookWriteFile(const QString& path, const QByteArray& bytes, mode_t mode,
                                           ModeRule rule = ModeRule::keepExisting)
{
    if (const std::optional<StoreError> error = writeFileAtomically(path, bytes, mode, rule))
        return QStringLiteral("cannot write ") + error->message;
    return std::nullopt;
}

std::optional<QString> claudeHookMakeFolder(const QString& folder)
{
    if (const std::optional<StoreError> error = makeFolder(folder))
        return error->message;
    return std::nullopt;
}

QByteArray claudeHookScriptBytes(const ClaudeHookFiles& files)
{
    return ClaudeStatusLine::scriptText(files.statusFile, files.savedCommandFile).toUtf8();
}

// Writes the script unless it is there with our text and mode: settings that run it must find it.
std::optional<QString> claudeHookEnsureScript(const ClaudeHookFiles& files, bool always)
{
    const QByteArray expected = claudeHookScriptBytes(files);
    if (!always) {
        const SmallFile current = SmallFile::read(files.script, kClaudeHookMaxScriptBytes);
        struct stat status{};
        const bool ours = current.state == SmallFile::State::read && current.bytes == expected
            && ::lstat(QFile::encodeName(files.script).constData(), &status) == 0 && S_ISREG(status.st_mode)
            && (status.st_mode & 07777) == kClaudeHookScriptMode;
        if (ours)
            return std::nullopt;
    }
    if (std::optional<QString> error = claudeHookMakeFolder(files.supportFolder))
        return error;
    // Our program: it must run, whatever mode it was left with.
    return claudeHookWriteFile(files.script, expected, kClaudeHookScriptMode, ModeRule::given);
}

bool claudeHookIsEncodable(const QJsonValue& value)
{
    if (value.isDouble())
        return std::isfinite(value.toDouble());
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (const QJsonValue& element : array)
            if (!claudeHookIsEncodable(element))
                return false;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!claudeHookIsEncodable(it.value()))
                return false;
    }
    return true;
}

} // namespace

namespace {

// Writes `bytes` as Claude Code's settings: in place of a symbolic link's target, with the file's
// mode kept, the first write backing the old file up. `refreshBackup` (a connect) backs the file up
// again when it is no longer what the backup holds: the user edited it since, and disconnecting
// must give them that file back, not the one of an earlier connect.
std::optional<QString> claudeHookWriteSettingsBytes(const ClaudeHookFiles& files, const QByteArray& bytes,
                                                    bool refreshBackup = false)
{
    const QFileInfo info(files.settingsFile);
    if (std::optional<QString> error = claudeHookMakeFolder(info.absolutePath()))
        return error;
    // Replacing the path itself would turn a link the user keeps (to a dotfiles folder, say) into
    // a plain file: the link's target is what gets the new content.
    QString target = files.settingsFile;
    if (info.isSymLink())
        target = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
    mode_t mode = kClaudeHookPrivateMode;
    struct stat status{};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &status) == 0;
    if (exists)
        mode = status.st_mode & 07777;

    const bool noBackup = !QFileInfo::exists(files.backupFile) && !QFileInfo(files.backupFile).isSymLink();
    if (exists && (noBackup || refreshBackup)) {
        const SmallFile current = SmallFile::read(target, ClaudeStatusLineHook::maxSettingsBytes);
        if (current.state != SmallFile::State::read)
            return QStringLiteral("cannot back up %1 (%2); nothing was changed").arg(files.settingsFile, current.error);
        const bool same = !noBackup
            && SmallFile::read(files.backupFile, ClaudeStatusLineHook::maxSettingsBytes).bytes == current.bytes;
        if (!same) {
            if (std::optional<QString> error = claudeHookWriteFile(files.backupFile, current.bytes, mode))
                return error;
        }
    }
    return claudeHookWriteFile(target, bytes, mode);
}

// The backup's own bytes when they hold exactly `settings`: putting the user's status line back
// then gives them their file as they wrote it, layout and all, not our rewrite of it.
std::optional<QByteArray> claudeHookBackupHolding(const ClaudeHookFiles& files, const QJsonObject& settings)
{
    const SmallFile backup = SmallFile::read(files.backupFile, ClaudeStatusLineHook::maxSettingsBytes);
    if (backup.state != SmallFile::State::read)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(backup.bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject() || document.object() != settings)
        return std::nullopt;
    return backup.bytes;
}

} // namespace

namespace {

std::optional<QString> claudeHookSaveSettings(const ClaudeHookFiles& files, const QJsonObject& settings,
                                              bool refreshBackup)
{
    if (!claudeHookIsEncodable(settings))
        return QStringLiteral("the settings hold a number JSON cannot represent; nothing was changed");
    // QJsonDocument writes keys sorted, leaves "/" as it is, and keeps integers within 64 bits
    // exact.
    return claudeHookWriteSettingsBytes(files, QJsonDocument(settings).toJson(QJsonDocument::Indented),
                                        refreshBackup);
}

} // namespace

std::optional<QString> ClaudeStatusLineHook::saveSettings(const ClaudeHookFiles& files, const QJsonObject& settings)
{
    return claudeHookSaveSettings(files, settings, false);
}

std::optional<QString> ClaudeStatusLineHook::install(const ClaudeHookFiles& files)
{
    const ClaudeHookSettings current = claudeHookReadSettings(files);
    if (current.state == ClaudeHookSettings::State::corrupt)
        return current.error;
    const ClaudeStatusLine::Installed installed = ClaudeStatusLine::install(current.object, files.script);
    if (ClaudeStatusLine::isInstalled(current.object, files.script)) {
        // Connected already: only a script that went missing or changed is put back (and the
        // command an earlier version wrote unquoted is brought to the quoted form).
        if (std::optional<QString> error = claudeHookEnsureScript(files, false))
            return error;
        if (installed.settings != current.object)
            return saveSettings(files, installed.settings);
        return std::nullopt;
    }
    if (std::optional<QString> error = claudeHookEnsureScript(files, true))
        return error;
    if (installed.previousCommand) {
        if (std::optional<QString> error = claudeHookWriteFile(files.savedCommandFile,
                                                               installed.previousCommand->toUtf8(),
                                                               kClaudeHookPrivateMode))
            return error;
    } else {
        // A command left from an earlier installation would be restored in place of none.
        QFile::remove(files.savedCommandFile);
    }
    return claudeHookSaveSettings(files, installed.settings, true);
}

std::optional<QString> ClaudeStatusLineHook::remove(const ClaudeHookFiles& files)
{
    const ClaudeHookSettings current = claudeHookReadSettings(files);
    if (current.state == ClaudeHookSettings::State::corrupt)
        return current.error;
    if (current.state == ClaudeHookSettings::State::missing)
        return std::nullopt;
    if (ClaudeStatusLine::isInstalled(current.object, files.script)) {
        const ClaudeStatusLine::SavedCommand saved = ClaudeStatusLine::readSavedCommand(files.savedCommandFile);
        if (saved.state == ClaudeStatusLine::SavedCommand::State::unreadable)
            return QStringLiteral("your own status-line command in %1 cannot be read; the settings were left as they are")
                .arg(files.savedCommandFile);
        const QJsonObject restored = ClaudeStatusLine::restore(current.object, files.script, saved);
        if (restored != current.object) {
            const std::optional<QByteArray> original = claudeHookBackupHolding(files, restored);
            if (std::optional<QString> error =
                    original ? claudeHookWriteSettingsBytes(files, *original) : saveSettings(files, restored))
                return error;
        }
    }
    QFile::remove(files.statusFile);
    return std::nullopt;
}

bool ClaudeStatusLineHook::isInstalled(const ClaudeHookFiles& files)
{
    const ClaudeHookSettings current = claudeHookReadSettings(files);
    return current.state == ClaudeHookSettings::State::object
        && ClaudeStatusLine::isInstalled(current.object, files.script);
}

} // namespace pellandrine
