#include "ShortcutsFolder.h"

#include "platform/CommandRunner.h"

#include <PellandrineCore/store/JSONFileStore.h>
#include <PellandrineCore/store/PathBytes.h>

#include <QtCore/QCollator>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <optional>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvelle {

namespace {

// Why the entry `name` of the folder is not a shortcut, or nothing when it is. The entry itself,
// never what a link points at.
std::optional<QString> shortcutsFolderRefusal(int folder, const char* name)
{
    struct stat info {};
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return QStringLiteral("It is not in the shortcuts folder");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("Only program files run, not links or folders");
    if (info.st_uid != ::geteuid())
        return QStringLiteral("It belongs to someone else");
    if ((info.st_mode & S_IXUSR) == 0)
        return QStringLiteral("It is not executable");
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("Others can change it");
    return std::nullopt;
}

int shortcutsFolderOpen(const QString& folder)
{
    // O_DIRECTORY fails at once on a pipe or a device left under the folder's name.
    return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
}

const QString& shortcutsFolderUnreadable()
{
    static const QString why = QStringLiteral("The shortcuts folder cannot be read");
    return why;
}

// Why the open folder `fd` holds no shortcut that may run, or nothing when it may hold some: it
// must be the user's and closed to others, or someone else could swap a file in between the look
// and the start.
std::optional<QString> shortcutsFolderIsPrivate(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return shortcutsFolderUnreadable();
    if (info.st_uid != ::geteuid())
        return QStringLiteral("The shortcuts folder belongs to someone else");
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("Others can change the shortcuts folder: make it yours alone (chmod 700)");
    return std::nullopt;
}

ProbeState shortcutsFolderUnavailable(const QString& why)
{
    return ProbeState::message(QStringLiteral("Unavailable"), why);
}

} // namespace

bool ShortcutsFolder::isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
        && !name.contains(QChar(0));
}

ProbeState ShortcutsFolder::list(const QString& folder)
{
    const int fd = shortcutsFolderOpen(folder);
    if (fd < 0)
        return shortcutsFolderUnavailable(shortcutsFolderUnreadable());
    if (const auto why = shortcutsFolderIsPrivate(fd)) {
        ::close(fd);
        return shortcutsFolderUnavailable(*why);
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return shortcutsFolderUnavailable(shortcutsFolderUnreadable());
    }
    QStringList names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' || shortcutsFolderRefusal(::dirfd(dir), entry->d_name))
            continue;
        // By its bytes: a name that is not UTF-8 still names this file, and no look-alike.
        names.append(pellandrine::PathBytes::decode(entry->d_name));
    }
    ::closedir(dir);
    // The C locale has no collation of its own (Qt compares its strings code point by code point,
    // digits and case included): the shortcuts then sort as in English.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return ProbeState::ready(names);
}

ShortcutsFolder::RunOutcome ShortcutsFolder::run(const QString& folder, const QString& name,
                                                 std::chrono::milliseconds timeout)
{
    if (!isPlainName(name))
        return {false, QStringLiteral("It is not in the shortcuts folder")};
    const int fd = shortcutsFolderOpen(folder);
    if (fd < 0)
        return {false, shortcutsFolderUnreadable()};
    auto refusal = shortcutsFolderIsPrivate(fd);
    if (!refusal)
        refusal = shortcutsFolderRefusal(fd, pellandrine::PathBytes::encode(name).constData());
    ::close(fd);
    if (refusal)
        return {false, *refusal};
    CommandRunner::Command command;
    command.executable = folder + QLatin1Char('/') + name;
    // The runner takes a program's path as text, which loses a byte that is not UTF-8 and would
    // start a look-alike (or nothing): such a file is started through a link of a plain name, in a
    // folder of ours that only we can write.
    std::optional<QTemporaryDir> linkFolder;
    if (pellandrine::PathBytes::hasUndecodedBytes(command.executable)) {
        linkFolder.emplace();
        const QString link = linkFolder->filePath(QStringLiteral("shortcut"));
        if (!linkFolder->isValid()
            || ::symlink(pellandrine::PathBytes::encode(command.executable).constData(), QFile::encodeName(link).constData())
                != 0)
            return {false, QStringLiteral("It could not be started")};
        command.executable = link;
    }
    command.timeout = timeout;
    command.keepOutput = false;
    const auto result = CommandRunner::run(command);
    if (!result)
        return {false, QStringLiteral("It could not be started")};
    if (result->timedOut) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout).count();
        const QLatin1String unit(seconds == 1 ? "second" : "seconds");
        return {false, QStringLiteral("It was ended after %1 %2").arg(seconds).arg(unit), true};
    }
    if (result->status != 0)
        return {false, QStringLiteral("It ended with status %1").arg(result->status), true};
    return {true, {}, true};
}

bool ShortcutsFolder::prepare(const QString& folder)
{
    return !pellandrine::makeFolder(folder).has_value();
}

} // namespace quorvelle
