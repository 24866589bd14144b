#include "LinkDetector.h"

#include <QtCore/QRegularExpression>

namespace pellandrine {

namespace {

// One pattern for both forms so the matches come out in reading order.
//  1. A scheme link: "http://" or "https://" not glued to a word before it, up to white space or a
//     character that never stands unescaped in a written address.
//  2. A bare host name: dotted labels ending in a top-level name of letters, not preceded by a
//     character that would make it part of a mail address, a path or another scheme's address
//     ("ann@zoom.us", "file:///zoom.us"), and not followed by "@" (the name part of an address);
//     then an optional port and path.
const QRegularExpression& linkPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"re((?<![\w+.\-])(https?://[^\s<>"]+))re"
                       R"re(|(?<![\w@.\-/:%+])((?:[a-z0-9](?:[a-z0-9\-]{0,61}[a-z0-9])?\.)+[a-z]{2,63}))re"
                       R"re((?![\w@\-])((?::\d{1,5})?(?:[/?#][^\s<>"]*)?))re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// Punctuation that ends a sentence rather than the address: "see https://x.com/a." or "(x.com/a)".
QString trimTrailingPunctuation(QString link)
{
    for (;;) {
        if (link.isEmpty())
            return link;
        const QChar last = link.back();
        if (QStringLiteral(".,;:!?'\"").contains(last)) {
            link.chop(1);
            continue;
        }
        const auto unbalanced
            = [&](QChar open, QChar close) { return last == close && link.count(open) < link.count(close); };
        if (unbalanced(QLatin1Char('('), QLatin1Char(')')) || unbalanced(QLatin1Char('['), QLatin1Char(']'))
            || unbalanced(QLatin1Char('{'), QLatin1Char('}'))) {
            link.chop(1);
            continue;
        }
        return link;
    }
}

} // namespace

QList<QUrl> LinkDetector::links(const QString& text)
{
    QList<QUrl> found;
    const QString scanned = text.size() > kMaxScannedLength ? text.left(kMaxScannedLength) : text;
    auto matches = linkPattern().globalMatch(scanned);
    while (matches.hasNext()) {
        const auto match = matches.next();
        QString written;
        if (match.hasCaptured(1))
            written = trimTrailingPunctuation(match.captured(1));
        else
            written = QStringLiteral("http://") + trimTrailingPunctuation(match.captured(2) + match.captured(3));
        const QUrl url(written, QUrl::TolerantMode);
        const QString scheme = url.scheme();
        if (url.isValid() && !url.host().isEmpty()
            && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
            found.append(url);
    }
    return found;
}

} // namespace pellandrine
