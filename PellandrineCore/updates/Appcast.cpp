/*
 * Reads the update feed, picks the release to offer and decides which addresses may be used.
 * Parsing streams through the XML with one reader, which is handed down to the item and enclosure
 * helpers; each item's children must be fully consumed, or the elements after them would be
 * misread. An item joins the list only once all its fields are gathered and checked. Choosing the
 * newest rests on the same numeric version parsing as that check, so the versions of parsed items
 * can be compared.
 */
#include "Appcast.h"

#include <QtCore/QStringList>
#include <QtCore/QStringView>
#include <QtCore/QXmlStreamReader>

#include <algorithm>

namespace pellandrine {

namespace {

// Collects one item while its children arrive in whatever order the feed has them.
struct AppcastItemFields {
    AppcastItem item;
    bool hasEnclosure = false;
};

// Numbers of a dotted version, or nothing when a part is empty, not digits or too long to be one.
std::optional<QList<quint64>> appcastVersionParts(const QString& version)
{
    if (version.isEmpty())
        return std::nullopt;
    QList<quint64> parts;
    for (QStringView part : QStringView(version).split(QLatin1Char('.'))) {
        // Splitting keeps empty parts, so "1..2" and "1." are refused here. Eighteen digits fit in
        // a quint64, so the conversion below cannot overflow.
        if (part.isEmpty() || part.size() > 18)
            return std::nullopt;
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        parts.append(part.toULongLong());
    }
    return parts;
}

// Expects the reader on the enclosure's start tag and reads only its attributes; the caller must
// still skip the element.
void appcastReadEnclosure(QXmlStreamReader& reader, AppcastItemFields& fields)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    fields.hasEnclosure = true;
    // A malformed address gives an invalid QUrl here, which isAllowedAddress() later refuses.
    fields.item.url = QUrl(attributes.value(QLatin1String("url")).toString(), QUrl::StrictMode);
    bool ok = false;
    const qint64 length = attributes.value(QLatin1String("length")).toLongLong(&ok);
    // An unreadable length becomes 0, which the final check of the item refuses.
    fields.item.length = ok ? length : 0;
    fields.item.type = attributes.value(QLatin1String("type")).toString();
    fields.item.signature = attributes.value(Appcast::sparkleNamespace, QLatin1String("edSignature")).toLatin1();
    // Older feeds put the versions on the enclosure; the item's own elements win.
    if (fields.item.version.isEmpty())
        fields.item.version = attributes.value(Appcast::sparkleNamespace, QLatin1String("version")).toString().trimmed();
    if (fields.item.shortVersion.isEmpty())
        fields.item.shortVersion =
            attributes.value(Appcast::sparkleNamespace, QLatin1String("shortVersionString")).toString().trimmed();
}

// Starts on the item's start tag and ends at its end tag. Each branch has to consume its child to
// the end for the loop to reach the next sibling.
void appcastReadItem(QXmlStreamReader& reader, QList<AppcastItem>& items)
{
    AppcastItemFields fields;
    while (reader.readNextStartElement()) {
        const QStringView name = reader.name();
        // The namespace counts as well as the name, so a "title" from some extension's namespace
        // does not replace the item's own.
        const bool sparkle = reader.namespaceUri() == Appcast::sparkleNamespace;
        const bool plain = reader.namespaceUri().isEmpty();
        if (plain && name == QLatin1String("title")) {
            // A nested element inside the text raises a reader error, and parse() then refuses the
            // whole feed.
            fields.item.title = reader.readElementText().trimmed();
        } else if (plain && name == QLatin1String("pubDate")) {
            // A date that cannot be read leaves an invalid QDateTime but does not cost the item
            // its place.
            fields.item.published = QDateTime::fromString(reader.readElementText().trimmed(), Qt::RFC2822Date);
        } else if (plain && name == QLatin1String("enclosure")) {
            appcastReadEnclosure(reader, fields);
            reader.skipCurrentElement();
        } else if (sparkle && name == QLatin1String("version")) {
            // Replaces a version taken from an earlier enclosure, while a version already set here
            // is left alone by a later one; so the order of the two does not matter.
            fields.item.version = reader.readElementText().trimmed();
        } else if (sparkle && name == QLatin1String("shortVersionString")) {
            fields.item.shortVersion = reader.readElementText().trimmed();
        } else {
            reader.skipCurrentElement();
        }
    }
    const AppcastItem& item = fields.item;
    if (fields.hasEnclosure && appcastVersionParts(item.version) && Appcast::isAllowedAddress(item.url)
        && item.length > 0 && !item.signature.isEmpty())
        items.append(item);
}

} // namespace

std::optional<QList<AppcastItem>> Appcast::parse(const QByteArray& feed)
{
    // Checked before any parsing; a feed of exactly maxBytes still passes.
    if (feed.size() > maxBytes)
        return std::nullopt;
    QXmlStreamReader reader(feed);
    QList<AppcastItem> items;
    bool sawRss = false;
    bool sawChannel = false;
    while (!reader.atEnd()) {
        // Reads token by token, because readNextStartElement() would pass over a document type
        // without reporting it.
        const QXmlStreamReader::TokenType token = reader.readNext();
        // A feed has no use for a document type; refusing it refuses every entity it could declare.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return std::nullopt;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (!sawRss) {
            if (reader.name() != QLatin1String("rss"))
                return std::nullopt;
            sawRss = true;
        } else if (reader.name() == QLatin1String("channel")) {
            // The channel is not skipped, so the loop moves on into its children.
            sawChannel = true;
        } else if (sawChannel && reader.name() == QLatin1String("item")) {
            appcastReadItem(reader, items);
        } else {
            // Skips the whole subtree, so an "item" nested in some other element is not taken for
            // a release.
            reader.skipCurrentElement();
        }
    }
    // An error anywhere discards the items already read, so a feed cut off halfway gives no
    // partial list. A channel without items gives an empty list instead.
    if (reader.hasError() || !sawChannel)
        return std::nullopt;
    return items;
}

std::optional<AppcastItem> Appcast::newest(const QList<AppcastItem>& items, const QString& ours)
{
    const bool oursKnown = appcastVersionParts(ours).has_value();
    std::optional<AppcastItem> best;
    for (const AppcastItem& item : items) {
        // Equal versions are dropped as well, and so are items whose version cannot be compared.
        if (oursKnown && compareVersions(item.version, ours).value_or(0) <= 0)
            continue;
        // Comparing a version with itself only tests that it is numeric. Without this, when ours
        // is unknown, a non-numeric first item would become best and no later one could replace
        // it.
        if (!compareVersions(item.version, item.version))
            continue;
        // Strictly greater, so of two equal versions the earlier one in the list stays.
        if (!best || compareVersions(item.version, best->version).value_or(0) > 0)
            best = item;
    }
    return best;
}

// Missing parts count as 0: "1.2" against "1.2.1" ties twice, then 0 < 1 gives -1.
std::optional<int> Appcast::compareVersions(const QString& a, const QString& b)
{
    const std::optional<QList<quint64>> left = appcastVersionParts(a);
    const std::optional<QList<quint64>> right = appcastVersionParts(b);
    if (!left || !right)
        return std::nullopt;
    const qsizetype count = std::max(left->size(), right->size());
    for (qsizetype i = 0; i < count; ++i) {
        const quint64 l = i < left->size() ? left->at(i) : 0;
        const quint64 r = i < right->size() ? right->at(i) : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

bool Appcast::isAllowedAddress(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    // Loopback by address only: a name could be made to resolve anywhere.
    const QString host = url.host();
    // QUrl gives an IPv6 host without its square brackets.
    if (host == QLatin1String("::1"))
        return true;
    const QStringList octets = host.split(QLatin1Char('.'));
    // Any address beginning with 127 is loopback, not just 127.0.0.1.
    if (octets.size() != 4 || octets.first() != QLatin1String("127"))
        return false;
    // Rules out names shaped like an address: "127.a.b.c" has four pieces, but "a" is no number.
    return std::all_of(octets.cbegin(), octets.cend(), [](const QString& octet) {
        bool ok = false;
        const uint value = octet.toUInt(&ok);
        return ok && value <= 255;
    });
}

} // namespace pellandrine
