#include "LinuxPaths.h"

#include <PellandrineCore/store/PrivateFolder.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include <unistd.h>

namespace quorvelle {

namespace {

// XDG says a relative value is invalid and must be ignored.
QString xdg(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return !value.isEmpty() && QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : fallback;
}

} // namespace

LinuxPaths::LinuxPaths()
{
    m_home = xdg("HOME", QDir::homePath());
    m_dataHome = xdg("XDG_DATA_HOME", m_home + QStringLiteral("/.local/share"));
    m_configHome = xdg("XDG_CONFIG_HOME", m_home + QStringLiteral("/.config"));
    m_cacheHome = xdg("XDG_CACHE_HOME", m_home + QStringLiteral("/.cache"));
    m_runtimeDir = xdg("XDG_RUNTIME_DIR", QString());
    // Only a runtime folder that is ours alone: in one that others may enter or that belongs to
    // another user, they could take our socket over. The folder in its place is made private
    // (or refused) by whoever puts something in it.
    if (!pellandrine::isPrivateFolder(m_runtimeDir))
        m_runtimeDir = QDir::tempPath() + QStringLiteral("/quorvelle-") + QString::number(::getuid());
}

QString LinuxPaths::downloads() const
{
    // Qt reads user-dirs.dirs under XDG_CONFIG_HOME and falls back to ~/Downloads.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return folder.isEmpty() ? m_home + QStringLiteral("/Downloads") : folder;
}

} // namespace quorvelle
