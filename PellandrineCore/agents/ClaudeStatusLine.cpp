/*
 * Builds the hook's shell script and edits the settings object in memory; only readSavedCommand
 * touches the disk. The command that install hands back has to be stored by the caller, in the
 * file the script runs it from, and reaches restore through readSavedCommand. Both install and
 * restore use runsScript to tell whether the status line is the hook's, so the quoted and the bare
 * form are treated alike.
 */
#include "ClaudeStatusLine.h"

#include <PellandrineCore/store/JSONFileStore.h>
#include <PellandrineCore/tools/StrictUtf8.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonValue>

namespace pellandrine {

namespace {

const QLatin1String kStatusLine("statusLine");
const QLatin1String kType("type");
const QLatin1String kCommand("command");

// A user's status-line command is a line of shell, not a file's worth.
constexpr qint64 kMaxSavedCommandBytes = 1 << 20;

// Whether `command` runs the script: our quoted form, or the bare path earlier versions wrote.
bool runsScript(const QString& command, const QString& scriptPath)
{
    return command == ClaudeStatusLine::command(scriptPath) || command == scriptPath;
}

std::optional<QString> commandOf(const QJsonObject& settings)
{
    const QJsonValue statusLine = settings.value(kStatusLine);
    if (!statusLine.isObject())
        return std::nullopt;
    const QJsonValue command = statusLine.toObject().value(kCommand);
    if (!command.isString())
        return std::nullopt;
    return command.toString();
}

// Works on its own copy of the settings. Other keys in the status line survive; where it is
// missing or not an object, toObject gives an empty one and a new status line is built.
QJsonObject withCommand(QJsonObject settings, const QString& command)
{
    QJsonObject statusLine = settings.value(kStatusLine).toObject();
    statusLine.insert(kType, QStringLiteral("command"));
    statusLine.insert(kCommand, command);
    settings.insert(kStatusLine, statusLine);
    return settings;
}

} // namespace

QString ClaudeStatusLine::shellQuoted(const QString& path)
{
    QString quoted = path;
    // Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString ClaudeStatusLine::command(const QString& scriptPath)
{
    return shellQuoted(scriptPath);
}

QString ClaudeStatusLine::scriptText(const QString& statusFile, const QString& previousCommandFile)
{
    // The input is kept in a variable because both the save and the user's command need it, and
    // standard input can be read only once. The temporary name ends in the shell's process id, so
    // scripts running at the same time don't write into one another's file. An empty saved-command
    // file fails the -s test and runs nothing.
    return QStringLiteral("#!/bin/sh\n"
                          "# Quorvelle: saves Claude Code's plan limits for the Claude widget, then runs your own "
                          "status line.\n"
                          "input=$(cat)\n"
                          "case \"$input\" in\n"
                          "  *'\"rate_limits\"'*)\n"
                          "    file=")
        + shellQuoted(statusFile)
        + QStringLiteral("\n"
                         "    printf '%s' \"$input\" > \"$file.$$\" && mv -f \"$file.$$\" \"$file\" ;;\n"
                         "esac\n"
                         "original=")
        + shellQuoted(previousCommandFile)
        + QStringLiteral("\n"
                         "if [ -s \"$original\" ]; then printf '%s' \"$input\" | /bin/sh -c \"$(cat \"$original\")\"; "
                         "fi\n");
}

ClaudeStatusLine::Installed ClaudeStatusLine::install(const QJsonObject& settings, const QString& scriptPath)
{
    const std::optional<QString> previous = commandOf(settings);
    if (previous && runsScript(*previous, scriptPath)) {
        if (*previous == command(scriptPath))
            return {settings, std::nullopt};
        return {withCommand(settings, command(scriptPath)), std::nullopt};
    }
    return {withCommand(settings, command(scriptPath)), previous};
}

QJsonObject ClaudeStatusLine::restore(const QJsonObject& settings, const QString& scriptPath,
                                      const SavedCommand& previous)
{
    if (!isInstalled(settings, scriptPath) || previous.state == SavedCommand::State::unreadable)
        return settings;
    // Trimming serves the comparison only; the command goes back as it was saved. The hook's own
    // command must not go back, even with a line end after it, or the settings would still run the
    // script.
    if (previous.state == SavedCommand::State::saved && !previous.command.isEmpty()
        && !runsScript(previous.command.trimmed(), scriptPath)) {
        QJsonObject restored = settings;
        QJsonObject statusLine = settings.value(kStatusLine).toObject();
        statusLine.insert(kCommand, previous.command);
        restored.insert(kStatusLine, statusLine);
        return restored;
    }
    QJsonObject restored = settings;
    // Drops the whole object, including any other keys in it.
    restored.remove(kStatusLine);
    return restored;
}

bool ClaudeStatusLine::isInstalled(const QJsonObject& settings, const QString& scriptPath)
{
    const std::optional<QString> current = commandOf(settings);
    return current && runsScript(*current, scriptPath);
}

ClaudeStatusLine::SavedCommand ClaudeStatusLine::readSavedCommand(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling link looks missing; the second test sends it on to the
    // read instead of counting it as none, which would let restore drop the status line.
    if (!info.exists() && !info.isSymLink())
        return {};
    const SavedCommand unreadable{SavedCommand::State::unreadable, {}};
    const StoreResult<QByteArray> bytes = readRegularFile(path, kMaxSavedCommandBytes);
    if (!bytes)
        return unreadable;
    const std::optional<QString> command = StrictUtf8::decode(bytes.value());
    if (!command)
        return unreadable;
    return {SavedCommand::State::saved, *command};
}

} // namespace pellandrine
