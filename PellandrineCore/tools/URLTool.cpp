/*
 * Strips tracking parameters from web links and converts percent escapes in both directions.
 * Cleaning lets QUrl judge the link, then cuts the query out of the trimmed text, filters its
 * items and joins the untouched pieces again. Decoding collects raw bytes first and converts them
 * at the end, so a character spread over several escapes is judged whole.
 */
#include "URLTool.h"

#include "StrictUtf8.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

namespace pellandrine::URLTool {

namespace {

// An item without "=" is judged as a whole, so a bare "fbclid" counts too.
bool urlToolIsTracking(QStringView item)
{
    const qsizetype equals = item.indexOf(QLatin1Char('='));
    const QString name = (equals < 0 ? item : item.first(equals)).toString().toLower();
    if (name.startsWith(QLatin1String("utm_")))
        return true;
    static const QStringList names{QStringLiteral("fbclid"), QStringLiteral("gclid"), QStringLiteral("msclkid"),
                                   QStringLiteral("mc_cid"), QStringLiteral("mc_eid"), QStringLiteral("igshid")};
    return names.contains(name);
}

int urlToolHexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

std::optional<QString> clean(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The parser only judges the link; the query is cut from the text itself, because QUrl would
    // hand back its items decoded and write them re-encoded in its own way.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return std::nullopt;

    const qsizetype fragment = trimmed.indexOf(QLatin1Char('#'));
    const qsizetype question = trimmed.indexOf(QLatin1Char('?'));
    // A "?" behind the "#" belongs to the fragment: "/p#a?utm_x=1" has no query and comes back as
    // it is.
    if (question < 0 || (fragment >= 0 && fragment < question))
        return trimmed;
    const qsizetype queryEnd = fragment < 0 ? trimmed.size() : fragment;
    const QStringView query = QStringView(trimmed).sliced(question + 1, queryEnd - question - 1);

    QStringList kept;
    // An empty query would tokenize to one empty item, which would be kept and bring a bare "?"
    // back.
    if (!query.isEmpty())
        for (const QStringView item : query.tokenize(QLatin1Char('&')))
            if (!urlToolIsTracking(item))
                kept.append(item.toString());
    QString result = trimmed.left(question);
    if (!kept.isEmpty())
        result += QLatin1Char('?') + kept.join(QLatin1Char('&'));
    // Starts at the "#", or appends nothing when there is no fragment, as queryEnd is then the
    // text's size.
    result += QStringView(trimmed).sliced(queryEnd);
    return result;
}

std::optional<QString> decode(QStringView text)
{
    // "%" and the hexadecimal digits are ASCII, so the escapes can be read in the UTF-8 bytes.
    const QByteArray raw = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%') {
            bytes.append(raw[i]);
            continue;
        }
        // Both digits must exist before they are read: "%4" has size 2, and 0 + 2 >= 2 refuses it.
        if (i + 2 >= raw.size())
            return std::nullopt;
        const int high = urlToolHexValue(char16_t(raw[i + 1]));
        const int low = urlToolHexValue(char16_t(raw[i + 2]));
        if (high < 0 || low < 0)
            return std::nullopt;
        // "%C3" gives 12 * 16 + 3 = 195, the first of the two bytes of "é".
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    return StrictUtf8::decode(bytes);
}

QString encode(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace pellandrine::URLTool
