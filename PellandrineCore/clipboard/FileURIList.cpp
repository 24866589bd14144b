#include "FileURIList.h"

#include <QtCore/QFile>
#include <QtCore/QUrl>

namespace pellandrine {

namespace {

// RFC 3986's characters of a path segment besides the unreserved ones (which are never encoded),
// and the separator of the segments.
const QByteArray kFileURIListPathCharacters = QByteArrayLiteral("/!$&'()*+,;=:@");

} // namespace

QByteArray FileURIList::uri(const QString& path)
{
    return QByteArrayLiteral("file://") + QFile::encodeName(path).toPercentEncoding(kFileURIListPathCharacters);
}

QByteArray FileURIList::uriList(const QStringList& paths)
{
    QByteArray list;
    for (const QString& path : paths)
        list += uri(path) + "\r\n";
    return list;
}

QByteArray FileURIList::gnomeCopiedFiles(const QStringList& paths)
{
    QByteArray copied = QByteArrayLiteral("copy");
    for (const QString& path : paths)
        copied += '\n' + uri(path);
    return copied;
}

QStringList FileURIList::paths(const QByteArray& uriList)
{
    QStringList paths;
    for (const QByteArray& line : uriList.split('\n')) {
        // Lines end in CR LF; some writers leave out the CR or add spaces.
        const QByteArray entry = line.trimmed();
        if (entry.isEmpty() || entry.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(entry, QUrl::TolerantMode);
        if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0
            || url.hasQuery() || url.hasFragment())
            continue;
        // No host, or this machine.
        const QString host = url.host();
        if (!host.isEmpty() && host != QLatin1String("localhost"))
            continue;
        const QString path = url.path(QUrl::FullyDecoded);
        if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
            continue;
        paths.append(path);
    }
    return paths;
}

} // namespace pellandrine
