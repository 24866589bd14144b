/*
 * Builds the Hacker News addresses, picks what a story links to, and converts stories to and from
 * JSON. A network answer passes through the decode functions, which check the document's shape
 * first; an item then goes through the same field reader as a cached story. The link is chosen
 * anew from the stored text on each call, and the host shown is taken from that choice, so the two
 * agree. Failures come back as nothing, with a message only where the caller supplied a place for
 * it.
 */
#include "HackerNewsStory.h"

#include <PellandrineCore/store/JsonFields.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonParseError>

namespace pellandrine {

namespace {

// The base's scheme, host and port with `path` (and `query`), nothing else of it.
QUrl hackerNewsStoryAddress(const QUrl& base, const QString& path, const QString& query = QString())
{
    // Built from an empty address so that a path, query or user name in the base does not carry
    // over. A base without a port gives -1, which leaves the port unset here too.
    QUrl url;
    url.setScheme(base.scheme());
    url.setHost(base.host());
    url.setPort(base.port());
    url.setPath(path);
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

// An optional integer field: absent or null is none; any other kind, or a fraction, fails.
bool hackerNewsStoryOptionalInteger(const QJsonObject& object, const QString& key, std::optional<qint64>* out,
                                    QString* error)
{
    const QJsonValue value = object.value(key);
    // Clearing `out` makes absence a success with no value, while the failure path below leaves
    // `out` untouched.
    if (value.isUndefined() || value.isNull()) {
        out->reset();
        return true;
    }
    const auto number = JsonFields::integer(object, key, error);
    if (!number)
        return false;
    *out = *number;
    return true;
}

} // namespace

QUrl HackerNewsStory::topStoriesURL(const QUrl& api)
{
    return hackerNewsStoryAddress(api, QStringLiteral("/v0/topstories.json"));
}

QUrl HackerNewsStory::itemURL(const QUrl& api, qint64 id)
{
    return hackerNewsStoryAddress(api, QStringLiteral("/v0/item/") + QString::number(id) + QStringLiteral(".json"));
}

QUrl HackerNewsStory::discussionURL(const QUrl& website) const
{
    return hackerNewsStoryAddress(website, QStringLiteral("/item"), QStringLiteral("id=") + QString::number(id));
}

QUrl HackerNewsStory::link(const QUrl& website) const
{
    if (url) {
        // Strict parsing makes a malformed address invalid instead of letting QUrl repair it, so
        // such a text falls through to the comments page.
        const QUrl parsed(*url, QUrl::StrictMode);
        // QUrl gives the scheme in lower case, so "HTTPS:" counts and "httpx:" does not.
        const QString scheme = parsed.scheme();
        if (parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            && !parsed.host().isEmpty())
            return parsed;
    }
    return discussionURL(website);
}

std::optional<QString> HackerNewsStory::host(const QUrl& website) const
{
    if (!url)
        return std::nullopt;
    // The encoded form shows an international host name in its ASCII spelling. Going through the
    // link means an unusable address yields the web site's host.
    QString name = link(website).host(QUrl::FullyEncoded);
    if (name.startsWith(QLatin1String("www.")))
        name.remove(0, 4);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

QJsonValue HackerNewsStory::toJson() const
{
    QJsonObject object{{QStringLiteral("id"), id},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("score"), score}};
    // Optional fields without a value are left out rather than written as null; reading the object
    // back gives none for them again.
    if (url)
        object.insert(QStringLiteral("url"), *url);
    if (by)
        object.insert(QStringLiteral("by"), *by);
    if (descendants)
        object.insert(QStringLiteral("descendants"), *descendants);
    if (type)
        object.insert(QStringLiteral("type"), *type);
    return object;
}

std::optional<HackerNewsStory> HackerNewsStory::fromJson(const QJsonValue& json, QString* error)
{
    if (!json.isObject()) {
        if (error)
            *error = QStringLiteral("expected a story object");
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    HackerNewsStory story;
    const auto id = JsonFields::integer(object, QStringLiteral("id"), error);
    if (!id)
        return std::nullopt;
    story.id = *id;
    auto title = JsonFields::string(object, QStringLiteral("title"), error);
    if (!title)
        return std::nullopt;
    story.title = std::move(*title);
    // Read through an optional so that an absent or null score becomes 0 while a fraction such as
    // 1.5 still fails the story.
    std::optional<qint64> score;
    if (!hackerNewsStoryOptionalInteger(object, QStringLiteral("score"), &score, error))
        return std::nullopt;
    story.score = score.value_or(0);
    // The chain stops at the first field that fails, so `error` describes that field and the later
    // ones are not read.
    if (!JsonFields::optionalString(object, QStringLiteral("url"), &story.url, error)
        || !JsonFields::optionalString(object, QStringLiteral("by"), &story.by, error)
        || !hackerNewsStoryOptionalInteger(object, QStringLiteral("descendants"), &story.descendants, error)
        || !JsonFields::optionalString(object, QStringLiteral("type"), &story.type, error))
        return std::nullopt;
    return story;
}

std::optional<QList<qint64>> HackerNewsStory::decodeTopStories(const QByteArray& bytes)
{
    QJsonParseError parsed{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<qint64> ids;
    const QJsonArray array = document.array();
    ids.reserve(array.size());
    // One bad element refuses the whole list: [1, 2.5] gives nothing, not [1]. An empty array is
    // valid and gives an empty list.
    for (const QJsonValue& element : array) {
        // Read through the strict field reader: whole numbers a double holds exactly, nothing else.
        const auto id = JsonFields::integer(QJsonObject{{QStringLiteral("id"), element}}, QStringLiteral("id"), nullptr);
        if (!id)
            return std::nullopt;
        ids.append(*id);
    }
    return ids;
}

std::optional<HackerNewsStory> HackerNewsStory::decodeStory(const QByteArray& bytes)
{
    QJsonParseError parsed{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    auto story = fromJson(document.object(), nullptr);
    // The type is tested here and not in the field reader, so a story read from the cache is not
    // filtered by it. An item of type "job" decodes but is refused here.
    if (!story || (story->type && *story->type != QLatin1String("story")))
        return std::nullopt;
    return story;
}

} // namespace pellandrine
