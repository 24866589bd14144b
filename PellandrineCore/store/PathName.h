#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pellandrine {

// The name a path ends in: its last component, trailing slashes only marking a folder ("a/b/" is
// "b"); the root is "/", and an empty path gives an empty name. The project names of the agents,
// the file clips' names, the volumes' titles and the tools' folder names are all taken so.
[[nodiscard]] inline QString lastPathComponent(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path == QLatin1String("/"))
        return path;
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A name that came from outside (a file's, a folder's, a project's) as the user is shown it. A name
// may hold characters that show nothing or that move the others: U+202E turns "report", U+202E,
// "fdp.exe" into what reads "reportexe.pdf", a line feed splits one name over two lines. Each
// control character is shown as its picture (U+2400 to U+2421: a line feed as "␊"), each other
// invisible one (bidirectional marks and overrides, zero widths, line and paragraph separators,
// tags) as "�"; the joiners U+200C and U+200D, which letters and emoji need, are kept. A byte that
// is not UTF-8 (held as PathBytes holds it) is shown by its value: "Pr\xE4sentation.txt". The file is
// still reached by its real name: this is only what is shown.
[[nodiscard]] QString shownName(const QString& name);

// The last component of `path`, as shownName shows it.
[[nodiscard]] inline QString shownFileName(const QString& path)
{
    return shownName(lastPathComponent(path));
}

// The shown name of each path, in order.
[[nodiscard]] QStringList shownFileNames(const QStringList& paths);

} // namespace pellandrine
