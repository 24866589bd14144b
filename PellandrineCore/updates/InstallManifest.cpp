/*
 * Reads an install list from text or from a folder, and compares a folder on disk with that list.
 * Text goes through parse, whether handed in or loaded by read, and a single bad line refuses the
 * whole list. The constructor checks nothing, so only a list that came from parse is known to hold
 * plain relative paths. For the comparison, strangers turns the list into sets of files and
 * folders and walks the disk against them.
 */
#include "InstallManifest.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <utility>

namespace pellandrine {

namespace {

// Judges the text alone, without touching the disk. Every step between slashes must be a real
// name: "lib//a" splits into "lib", "" and "a" and is refused, as is "lib/../a", while "lib/..a"
// passes.
bool installManifestSafePath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(u'/') || path.endsWith(u'/') || path.contains(QChar(0)))
        return false;
    for (const QString& step : path.split(u'/')) {
        if (step.isEmpty() || step == QLatin1String(".") || step == QLatin1String(".."))
            return false;
    }
    return true;
}

// Only the folders of the list are entered, so a stranger folder costs one entry however large it
// is, and a link is reported, never followed.
void installManifestWalk(const QDir& root, const QString& relative, const QSet<QString>& files,
                         const QSet<QString>& folders, QStringList& strangers)
{
    const QDir here(relative.isEmpty() ? root.path() : root.filePath(relative));
    // Hidden and System bring in dot files, dangling links and special files such as sockets;
    // without these flags they would go unreported. The dot entries are left out, or the walk
    // would climb and loop.
    const QFileInfoList entries
        = here.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString path = relative.isEmpty() ? entry.fileName() : relative + u'/' + entry.fileName();
        // Asked first because isFile and isDir answer for a link's target, so a link to a regular
        // file would otherwise pass as the listed file.
        if (entry.isSymLink()) {
            strangers.append(path);
        } else if (files.contains(path)) {
            if (!entry.isFile())
                strangers.append(path);
        } else if (folders.contains(path) && entry.isDir()) {
            installManifestWalk(root, path, files, folders, strangers);
        } else {
            strangers.append(path);
        }
    }
}

} // namespace

InstallManifest::InstallManifest(QStringList files)
    : m_files(std::move(files))
{
}

std::optional<InstallManifest> InstallManifest::parse(const QByteArray& text, QString& error)
{
    // Text ending in a newline gives a last empty piece, which the loop over the paths skips.
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    if (lines.isEmpty() || lines.first() != header) {
        error = QStringLiteral("its list of files does not start with \"%1\"").arg(QLatin1String(header));
        return std::nullopt;
    }
    QStringList files;
    QSet<QString> seen;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QString path = QString::fromUtf8(lines[i]);
        // Bytes that are not UTF-8 decode to replacement characters, so the path would name
        // another file than the line does. Encoding it back and comparing catches that.
        if (!installManifestSafePath(path) || path == QLatin1String(fileName) || path.toUtf8() != lines[i]) {
            error = QStringLiteral("its list of files names a place outside the program's folder: ") + path;
            return std::nullopt;
        }
        if (seen.contains(path)) {
            error = QStringLiteral("its list of files names a file twice: ") + path;
            return std::nullopt;
        }
        seen.insert(path);
        files.append(path);
    }
    return InstallManifest(std::move(files));
}

std::optional<InstallManifest> InstallManifest::read(const QString& folder, QString& error)
{
    const QString path = QDir(folder).filePath(QLatin1String(fileName));
    const QFileInfo info(path);
    // exists answers for a link's target, so a link to a real file needs its own test.
    if (info.isSymLink() || !info.exists()) {
        error = QStringLiteral("it holds no list of files ") + QLatin1String(fileName);
        return std::nullopt;
    }
    StoreResult<QByteArray> text = readRegularFile(path, maxBytes);
    if (!text) {
        error = QStringLiteral("its list of files could not be read");
        return std::nullopt;
    }
    return parse(text.value(), error);
}

QSet<QString> InstallManifest::folders() const
{
    QSet<QString> folders;
    for (const QString& file : m_files) {
        // Cuts the path at each slash in turn: "lib/qml/a" gives "lib" at 3 and "lib/qml" at 7,
        // then indexOf returns -1 and the loop ends. A file directly in the root adds nothing.
        for (qsizetype slash = file.indexOf(u'/'); slash > 0; slash = file.indexOf(u'/', slash + 1))
            folders.insert(file.left(slash));
    }
    return folders;
}

// Every path ends in a newline, the last one too, and the order is kept, so parse reads a valid
// list back unchanged.
QByteArray InstallManifest::text() const
{
    QByteArray text = QByteArray(header) + '\n';
    for (const QString& file : m_files)
        text += file.toUtf8() + '\n';
    return text;
}

QStringList InstallManifest::strangers(const QString& folder, const QStringList& alsoOurs) const
{
    QSet<QString> files(m_files.cbegin(), m_files.cend());
    // The list never names itself, since parse refuses that, so it is added here or it would count
    // as a stranger.
    files.insert(QLatin1String(fileName));
    // Built only for its folders: a folder that holds nothing but extra files must be known too,
    // or the walk would report it instead of entering it.
    InstallManifest all(m_files + alsoOurs);
    for (const QString& extra : alsoOurs)
        files.insert(extra);
    QStringList strangers;
    installManifestWalk(QDir(folder), QString(), files, all.folders(), strangers);
    return strangers;
}

} // namespace pellandrine
