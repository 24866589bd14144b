#include "ShortcutsFolder.h"

#include "tools/CommandRunner.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QCollator>
#include <QtCore/QFile>
#include <QtCore/QLocale>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvelle {

namespace {

// The entry itself, never what a link points at.
bool shortcutsFolderIsRunnable(int folder, const char* name)
{
    struct stat info {};
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & S_IXUSR) != 0
        && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

int shortcutsFolderOpen(const QString& folder)
{
    // O_DIRECTORY fails at once on a pipe or a device left under the folder's name.
    return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
}

ProbeState shortcutsFolderUnavailable()
{
    return ProbeState::message(QStringLiteral("Unavailable"), QStringLiteral("The shortcuts folder cannot be read"));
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
        return shortcutsFolderUnavailable();
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return shortcutsFolderUnavailable();
    }
    QStringList names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' || !shortcutsFolderIsRunnable(::dirfd(dir), entry->d_name))
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        // A name that does not survive the round trip could not be run by its shown name.
        if (QFile::encodeName(name) == QByteArray(entry->d_name))
            names.append(name);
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

bool ShortcutsFolder::run(const QString& folder, const QString& name, std::chrono::milliseconds timeout)
{
    if (!isPlainName(name))
        return false;
    const int fd = shortcutsFolderOpen(folder);
    if (fd < 0)
        return false;
    // The folder must be the user's and closed to others, or someone else could swap a file in
    // between this look and the start.
    struct stat info {};
    const bool folderIsPrivate = ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid()
        && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    const bool runnable = folderIsPrivate && shortcutsFolderIsRunnable(fd, QFile::encodeName(name).constData());
    ::close(fd);
    if (!runnable)
        return false;
    CommandRunner::Command command;
    command.executable = folder + QLatin1Char('/') + name;
    command.timeout = timeout;
    command.keepOutput = false;
    const auto result = CommandRunner::run(command);
    return result && !result->timedOut && result->status == 0;
}

bool ShortcutsFolder::prepare(const QString& folder)
{
    return !pellandrine::makeFolder(folder).has_value();
}

} // namespace quorvelle
