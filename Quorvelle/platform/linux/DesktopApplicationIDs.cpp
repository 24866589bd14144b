/*
 * Tells which desktop entry a window belongs to. An index of the .desktop files under the data
 * folders is built on the first lookup that needs it and rebuilt once it is too old; resolve then
 * compares the window's class, instance and program with it, in that order, and the first match
 * wins. Both methods are const yet index rewrites the entries and their time, with no lock here.
 */
#include "DesktopApplicationIDs.h"

#include "DesktopEntryIcons.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

namespace quorvelle {

namespace {

constexpr qint64 kMaxDesktopEntryBytes = 1024 * 1024;
// In seconds, as resolve compares it with secsTo; an index exactly 300 seconds old is still used.
constexpr qint64 kIndexLifetime = 300;

// The program an Exec line starts: its first word, without a path and without quotes.
QString programOf(const QString& exec)
{
    // For "/opt/My App/run" in quotes the first word stops at the space, so the quoted part is
    // taken instead and gives run.
    QString first = exec.trimmed().section(QLatin1Char(' '), 0, 0);
    if (first.startsWith(QLatin1Char('"')))
        first = exec.trimmed().mid(1).section(QLatin1Char('"'), 0, 0);
    return QFileInfo(first).fileName();
}

} // namespace

DesktopApplicationIDs::DesktopApplicationIDs(QStringList dataDirs)
    : m_dataDirs(std::move(dataDirs))
{
}

void DesktopApplicationIDs::index() const
{
    m_entries.clear();
    // Set even when the scan finds nothing, so an empty index is not rebuilt at each lookup.
    m_indexedAt = QDateTime::currentDateTimeUtc();
    QSet<QString> seen;
    for (const QString& dir : m_dataDirs) {
        const QString root = dir + QStringLiteral("/applications");
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // kde/foo.desktop has the id kde-foo; an earlier folder's entry of an id wins.
            QString id = QDir(root).relativeFilePath(path);
            id.chop(8);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id) || !DesktopEntryIcons::isValidID(id))
                continue;
            // Taken before the file is read: an entry too large or unreadable still hides those of
            // the same id in later folders.
            seen.insert(id);
            QFile file(path);
            if (file.size() > kMaxDesktopEntryBytes || !file.open(QIODevice::ReadOnly))
                continue;
            Entry entry{id, {}, {}};
            bool inMainGroup = false;
            for (const QString& raw : QString::fromUtf8(file.read(kMaxDesktopEntryBytes)).split(QLatin1Char('\n'))) {
                const QString line = raw.trimmed();
                // Other groups, such as a desktop action's, have Exec lines of their own that must
                // not replace the main one.
                if (line.startsWith(QLatin1Char('[')))
                    inMainGroup = line == QLatin1String("[Desktop Entry]");
                else if (inMainGroup && line.startsWith(QLatin1String("StartupWMClass=")))
                    entry.startupWMClass = line.mid(15).trimmed();
                else if (inMainGroup && line.startsWith(QLatin1String("Exec=")))
                    entry.program = programOf(line.mid(5));
            }
            m_entries.append(entry);
        }
    }
}

std::optional<QString> DesktopApplicationIDs::resolve(const Window& window) const
{
    // GTK applications name their desktop file themselves.
    if (DesktopEntryIcons::isValidID(window.gtkApplicationID))
        return window.gtkApplicationID;
    if (!m_indexedAt.isValid() || m_indexedAt.secsTo(QDateTime::currentDateTimeUtc()) > kIndexLifetime)
        index();

    const auto sameName = [](const QString& a, const QString& b) {
        return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
    };
    for (const QString& name : {window.wmClass, window.wmInstance}) {
        if (name.isEmpty())
            continue;
        // "firefox" for the class Firefox, and reverse-domain ids ending in the class:
        // org.keepassxc.KeePassXC for KeePassXC.
        for (const Entry& entry : std::as_const(m_entries))
            if (sameName(entry.id, name) || sameName(entry.id.section(QLatin1Char('.'), -1), name))
                return entry.id;
        for (const Entry& entry : std::as_const(m_entries))
            if (sameName(entry.startupWMClass, name))
                return entry.id;
    }
    const QString program = QFileInfo(window.executable).fileName();
    // Entries without an Exec line have an empty program, so a window whose executable is unknown
    // must not be compared. Unlike the names above, case counts here.
    for (const Entry& entry : std::as_const(m_entries))
        if (!program.isEmpty() && entry.program == program)
            return entry.id;
    return std::nullopt;
}

} // namespace quorvelle
