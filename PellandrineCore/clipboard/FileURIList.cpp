#include "FileURIList.h"

#include <PellandrineCore/store/PathBytes.h>

#include <QtCore/QUrl>

namespace pellandrine {

QByteArray FileURIList::uri(const QString& path)
{
    return QByteArrayLiteral("file://") + PathBytes::stored(path);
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

QStringList FileURIList::copiedPaths(const QByteArray& copiedFiles)
{
    // The first line says what the paste is to do; only those two are known.
    const qsizetype end = copiedFiles.indexOf('\n');
    const QByteArray action = copiedFiles.left(end < 0 ? copiedFiles.size() : end).trimmed();
    if (end < 0 || (action != "copy" && action != "cut"))
        return {};
    return paths(copiedFiles.mid(end + 1));
}

QStringList FileURIList::paths(const QByteArray& uriList)
{
    QStringList paths;
    for (const QByteArray& line : uriList.split('\n')) {
        // Lines end in CR LF; some writers leave out the CR or add spaces.
        const QByteArray entry = line.trimmed();
        if (entry.isEmpty() || entry.startsWith('#'))
            continue;
        // A writer that left bytes above ASCII unescaped meant them as they are: QUrl would read
        // them as UTF-8, and one that is not would be lost.
        QByteArray escaped;
        escaped.reserve(entry.size());
        for (const char byte : entry) {
            if (static_cast<unsigned char>(byte) < 0x80)
                escaped += byte;
            else
                escaped += '%' + QByteArray(1, byte).toHex().toUpper();
        }
        const QUrl url = QUrl::fromEncoded(escaped, QUrl::TolerantMode);
        if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0
            || url.hasQuery() || url.hasFragment())
            continue;
        // No host, or this machine.
        const QString host = url.host();
        if (!host.isEmpty() && host != QLatin1String("localhost"))
            continue;
        // The path's bytes as they were escaped: decoding to text would put U+FFFD in place of a
        // byte that is not UTF-8, and name another file.
        const std::optional<QString> path = PathBytes::fromStored(url.path(QUrl::FullyEncoded).toLatin1());
        if (!path || !path->startsWith(QLatin1Char('/')))
            continue;
        paths.append(*path);
    }
    return paths;
}

} // namespace pellandrine
