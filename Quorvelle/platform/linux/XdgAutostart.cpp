#include "XdgAutostart.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <sys/stat.h>

namespace quorvelle {

namespace {

// The program path goes into Exec as one quoted argument, so spaces or shell characters in it
// can never split it or be expanded by the session's launcher.
std::optional<QString> quotedExec(const QString& program, QString* error)
{
    if (!QDir::isAbsolutePath(program)) {
        *error = QStringLiteral("the program path is not absolute: ") + program;
        return std::nullopt;
    }
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            *error = QStringLiteral("the program path holds a control character");
            return std::nullopt;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // The value itself is a desktop-entry string, whose own escape character is the backslash.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return quoted;
}

} // namespace

XdgAutostart::XdgAutostart(const QString& configHome, const QString& desktopID, const QString& executable)
    : m_entryPath(configHome + QStringLiteral("/autostart/") + desktopID + QStringLiteral(".desktop"))
    , m_desktopID(desktopID)
    , m_executable(executable)
{
}

std::optional<QString> XdgAutostart::entryText(const QString& executable, const QString& desktopID, QString* error)
{
    const auto exec = quotedExec(executable, error);
    if (!exec)
        return std::nullopt;
    // Started as the menu's entry starts it (scripts/install-url-handler): through XWayland on a
    // Wayland session, where window placement and global keys work.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Quorvelle\n"
                          "Exec=%1 -platform xcb\n"
                          "Icon=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(*exec, desktopID);
}

bool XdgAutostart::isEnabled() const
{
    QFile entry(m_entryPath);
    if (!entry.open(QIODevice::ReadOnly))
        return false;
    bool inMainGroup = false;
    // An autostart entry is a few lines; a huge file is not ours and reads as switched off.
    const QByteArray text = entry.read(64 * 1024);
    for (const QByteArray& rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || line.left(equals).trimmed() != "Hidden")
            continue;
        if (line.mid(equals + 1).trimmed() == "true")
            return false;
    }
    return true;
}

std::optional<QString> XdgAutostart::setEnabled(bool enabled)
{
    if (!enabled) {
        QFile entry(m_entryPath);
        if (!QFileInfo(m_entryPath).exists() && !QFileInfo(m_entryPath).isSymLink())
            return std::nullopt;
        if (!entry.remove())
            return m_entryPath + QStringLiteral(": ") + entry.errorString();
        return std::nullopt;
    }

    QString error;
    const auto text = entryText(m_executable, m_desktopID, &error);
    if (!text)
        return error;
    if (auto folderError = pellandrine::makeFolder(QFileInfo(m_entryPath).path()))
        return folderError->describe();
    if (auto writeError = pellandrine::writeFileAtomically(m_entryPath, text->toUtf8()))
        return writeError->describe();
    return std::nullopt;
}

} // namespace quorvelle
