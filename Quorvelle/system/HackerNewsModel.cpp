/*
 * Finds one story by a chain of requests: first the list of top ids, then the items one by one
 * until one decodes as a story. The WebFeed base supplies the requests and the schedule, and each
 * way out of the chain reports to its `fetched`, with a story or with nothing. Cached and fetched
 * stories both enter through setStory. The map for the views is not stored but built at each read,
 * from the story, the web site setting and the current problem.
 */
#include "HackerNewsModel.h"

#include "web/ServiceAddress.h"

#include "platform/UserDefaults.h"

#include <PellandrineCore/system/FeedTileTexts.h>

namespace quorvelle {

using pellandrine::HackerNewsStory;

HackerNewsModel::HackerNewsModel(const Services& services, QObject* parent)
    : QObject(parent)
    , WebFeed(this, {services.paths, services.clock, services.scheduler, services.log, services.pool},
              {QStringLiteral("hacker-news.json"), kFreshSeconds, kRetrySeconds,
               QStringLiteral("cannot save the Hacker News story"), kTransferTimeout, kMaxAnswerBytes,
               // A web answer does not send the request to another scheme, host or port.
               WebTransfer::Redirects::sameOrigin})
    , m_api(services.defaults, QLatin1String(apiKey), QString())
    // The story's links are made on the web site as it stands, so the tile shows a change at once.
    , m_website(services.defaults, QLatin1String(websiteKey), QString(), this, &HackerNewsModel::storyChanged)
{
    // The header shown while offline says what went wrong.
    connect(this, &HackerNewsModel::isOfflineChanged, this, &HackerNewsModel::storyChanged);
}

HackerNewsModel::~HackerNewsModel() = default;

QUrl HackerNewsModel::api() const
{
    return serviceAddress(m_api.value(), QLatin1String(HackerNewsStory::publicAPI));
}

QUrl HackerNewsModel::website() const
{
    return serviceAddress(m_website.value(), QLatin1String(HackerNewsStory::publicWebsite));
}

void HackerNewsModel::fetchFeed()
{
    get(HackerNewsStory::topStoriesURL(api()), [this](const std::optional<QByteArray>& body) {
        // A missing body and one that does not decode end alike: the load fails before any item is
        // asked for.
        const auto ids = body ? HackerNewsStory::decodeTopStories(*body) : std::nullopt;
        if (!ids) {
            fetched(std::nullopt);
            return;
        }
        // `mid` takes what there is, so a list of two ids gives two tries, and an empty one fails
        // at once in tryItem.
        tryItem(ids->mid(0, kStoriesTried), 0);
    });
}

// Asks for one item at a time, the next only after a failure. With ids {7, 8, 9}, if 7 brings no
// story and 8 does, 9 is never requested. An index past the end means that no candidate is left.
void HackerNewsModel::tryItem(QList<qint64> ids, qsizetype index)
{
    if (index >= ids.size()) {
        fetched(std::nullopt);
        return;
    }
    const QUrl url = HackerNewsStory::itemURL(api(), ids.at(index));
    get(url, [this, ids, index](const std::optional<QByteArray>& body) {
        if (const auto story = body ? HackerNewsStory::decodeStory(*body) : std::nullopt) {
            fetched(story);
            return;
        }
        tryItem(ids, index + 1);
    });
}

void HackerNewsModel::setStory(const std::optional<HackerNewsStory>& story)
{
    // A load that brings the same story again sends no signal, so the views are not rebuilt for
    // nothing.
    if (m_story == story)
        return;
    m_story = story;
    emit storyChanged();
}

QVariantMap HackerNewsModel::storyMap(const HackerNewsStory& story, const QUrl& website, const QString& problem)
{
    namespace Texts = pellandrine::FeedTileTexts;
    QVariantMap map{
        {QStringLiteral("id"), story.id},
        {QStringLiteral("title"), story.title},
        {QStringLiteral("score"), story.score},
        {QStringLiteral("link"), story.link(website)},
        {QStringLiteral("comments"), story.discussionURL(website)},
        {QStringLiteral("header"), Texts::hackerNewsHeader(story, website, {})},
        {QStringLiteral("offlineHeader"), Texts::hackerNewsHeader(story, website, problem)},
        {QStringLiteral("help"), Texts::hackerNewsHelp(story, website)},
    };
    if (story.by)
        map.insert(QStringLiteral("by"), *story.by);
    if (story.descendants)
        map.insert(QStringLiteral("descendants"), *story.descendants);
    return map;
}

QVariant HackerNewsModel::storyValue() const
{
    return m_story ? QVariant(storyMap(*m_story, website(), problem())) : QVariant();
}

} // namespace quorvelle
