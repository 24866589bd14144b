#include "SiteHost.h"

#include <QtCore/QList>
#include <QtCore/QTextBoundaryFinder>

#include <cstdint>

namespace pellandrine {

QString SiteHost::of(const QUrl& url)
{
    // An international name as its letters where the registry of its top-level domain guards
    // against look-alike letters (Qt's list of such domains: "müller.de"); elsewhere its encoded
    // form, which cannot pass for another site's.
    QString host = url.host(QUrl::PrettyDecoded);
    if (host.isEmpty())
        host = url.toString(QUrl::FullyEncoded);
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return host;
}

QString SiteHost::letter(const QString& host)
{
    if (host.isEmpty())
        return QStringLiteral("?");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, host);
    const qsizetype end = graphemes.toNextBoundary();
    return host.left(end > 0 ? end : 1).toUpper();
}

int SiteHost::paletteIndex(const QString& host)
{
    std::uint64_t sum = 0;
    for (const char32_t point : host.toUcs4())
        sum += point;
    return int(sum % kPaletteSize);
}

} // namespace pellandrine
