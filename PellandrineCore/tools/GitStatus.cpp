#include "GitStatus.h"

#include <QtCore/QStringView>

namespace pellandrine {

namespace {

// Fields before the path, by the entry's first character: ordinary change, rename or copy,
// unmerged, untracked.
int gitStatusFieldsBeforePath(QChar kind)
{
    switch (kind.unicode()) {
    case u'1':
        return 8;
    case u'2':
        return 9;
    case u'u':
        return 10;
    case u'?':
        return 1;
    default:
        return -1;
    }
}

// The path of an entry line: what follows its first `fields` spaces, so spaces inside the path
// stay; for a rename, the new path before the tab. Empty when a field is missing.
QString gitStatusEntryPath(QStringView line, int fields)
{
    qsizetype start = 0;
    for (int i = 0; i < fields; ++i) {
        const qsizetype space = line.indexOf(QLatin1Char(' '), start);
        if (space < 0)
            return QString();
        start = space + 1;
    }
    const QStringView rest = line.sliced(start);
    for (const QStringView piece : rest.tokenize(QLatin1Char('\t')))
        if (!piece.isEmpty())
            return piece.toString();
    return rest.toString();
}

int gitStatusCount(QStringView digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

GitStatus GitStatus::parse(const QString& output)
{
    GitStatus status;
    const QLatin1String head("# branch.head ");
    const QLatin1String upstream("# branch.upstream ");
    const QLatin1String aheadBehind("# branch.ab ");
    for (const QStringView line : QStringView(output).tokenize(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(head)) {
            const QStringView name = line.sliced(head.size());
            status.branch = name == QLatin1String("(detached)") ? QStringLiteral("Detached HEAD") : name.toString();
        } else if (line.startsWith(upstream)) {
            status.hasUpstream = true;
        } else if (line.startsWith(aheadBehind)) {
            for (const QStringView word : line.sliced(aheadBehind.size()).tokenize(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (word.startsWith(QLatin1Char('+')))
                    status.ahead = gitStatusCount(word.sliced(1));
                else if (word.startsWith(QLatin1Char('-')))
                    status.behind = gitStatusCount(word.sliced(1));
            }
        } else {
            const int fields = gitStatusFieldsBeforePath(line.front());
            if (fields < 0)
                continue;
            const QString path = gitStatusEntryPath(line, fields);
            if (!path.isEmpty())
                status.files.append(path);
        }
    }
    return status;
}

} // namespace pellandrine
