#include "HackerNewsModel.h"

#include "platform/BackgroundWork.h"
#include "platform/WebAnswer.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/ServiceAddress.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <PellandrineCore/system/FeedTileTexts.h>
#include <PellandrineCore/system/HackerNewsCache.h>

#include <QtCore/QPair>
#include <QtCore/QThreadPool>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace quorvelle {

using pellandrine::HackerNewsCache;
using pellandrine::HackerNewsStory;

namespace {

// What a worker found to log; written on the main thread, where the log lives.
struct HackerNewsModelCacheRead {
    std::optional<HackerNewsCache> cache;
    QList<QPair<QString, QString>> log;
};

} // namespace

HackerNewsModel::HackerNewsModel(const Services& services, QObject* parent)
    : QObject(parent)
    , m_clock(services.clock)
    , m_log(services.log)
    , m_pool(services.pool)
    , m_store(services.paths.applicationSupportFile(QStringLiteral("hacker-news.json")))
    , m_api(serviceAddress(services.defaults, QLatin1String(apiKey), QLatin1String(HackerNewsStory::publicAPI)))
    , m_website(serviceAddress(services.defaults, QLatin1String(websiteKey),
                               QLatin1String(HackerNewsStory::publicWebsite)))
    , m_network(new QNetworkAccessManager(this))
{
}

HackerNewsModel::~HackerNewsModel() = default;

void HackerNewsModel::refresh()
{
    if (m_isLoading)
        return;
    if (m_lastAttempt) {
        const qint64 since = m_lastAttempt->secsTo(m_clock.now());
        // An attempt in the future (the clock was set back) does not hold requests off until then.
        if (since >= 0 && since <= kRetrySeconds)
            return;
    }
    m_isLoading = true;
    load();
}

void HackerNewsModel::load()
{
    if (m_story) {
        fetchTopStory();
        return;
    }
    const pellandrine::JSONFileStore store = m_store;
    const QDateTime now = m_clock.now();
    BackgroundWork::run(
        this, &m_pool,
        [store, now] {
            HackerNewsModelCacheRead read;
            auto loaded = store.load<std::optional<HackerNewsCache>>([] { return std::optional<HackerNewsCache>(); });
            if (loaded) {
                read.cache = loaded.value();
                return read;
            }
            // Kept aside rather than overwritten by the next successful fetch.
            pellandrine::setAsideUnreadable(store.url(), loaded.error().describe(), now,
                                            [&read](const QString& what, const QString& error) {
                                                read.log.append({what, error});
                                            });
            return read;
        },
        [this](const HackerNewsModelCacheRead& read) {
            for (const auto& [what, error] : read.log)
                m_log.write(what, error);
            // A story that came from the network meanwhile is newer than any cache.
            if (read.cache && !m_story) {
                setStory(read.cache->story);
                setFetchedAt(read.cache->fetchedAt);
            }
            fetchTopStory();
        });
}

bool HackerNewsModel::isFresh() const
{
    if (!m_fetchedAt)
        return false;
    const qint64 age = m_fetchedAt->secsTo(m_clock.now());
    // A story stamped in the future (the clock was set back) is of unknown age: fetch again.
    return age >= 0 && age < kFreshSeconds;
}

void HackerNewsModel::fetchTopStory()
{
    if (isFresh()) {
        finish();
        return;
    }
    m_lastAttempt = m_clock.now();
    fetchData(HackerNewsStory::topStoriesURL(m_api), [this](const std::optional<QByteArray>& body) {
        const auto ids = body ? HackerNewsStory::decodeTopStories(*body) : std::nullopt;
        if (!ids) {
            finishWith(std::nullopt);
            return;
        }
        tryItem(ids->mid(0, kStoriesTried), 0);
    });
}

void HackerNewsModel::tryItem(QList<qint64> ids, qsizetype index)
{
    if (index >= ids.size()) {
        finishWith(std::nullopt);
        return;
    }
    const QUrl url = HackerNewsStory::itemURL(m_api, ids.at(index));
    fetchData(url, [this, ids, index](const std::optional<QByteArray>& body) {
        if (const auto story = body ? HackerNewsStory::decodeStory(*body) : std::nullopt) {
            finishWith(story);
            return;
        }
        tryItem(ids, index + 1);
    });
}

void HackerNewsModel::fetchData(const QUrl& url, Answer answer)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(int(m_transferTimeout.count()));
    // A web answer does not send the request to another scheme, host or port.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    WebAnswer::limit(reply, kMaxAnswerBytes);
    connect(reply, &QNetworkReply::finished, this, [reply, answer = std::move(answer)] {
        reply->deleteLater();
        answer(WebAnswer::take(reply, kMaxAnswerBytes).okBody());
    });
}

void HackerNewsModel::finishWith(const std::optional<HackerNewsStory>& story)
{
    if (!story) {
        // The old story stays, so the tile goes on showing it.
        setOffline(true);
        finish();
        return;
    }
    const HackerNewsCache cache{*story, m_clock.now()};
    setStory(cache.story);
    setFetchedAt(cache.fetchedAt);
    setOffline(false);
    finish();
    const pellandrine::JSONFileStore store = m_store;
    BackgroundWork::run(
        this, &m_pool, [store, cache] { return store.save(std::optional<HackerNewsCache>(cache)); },
        [this](const std::optional<pellandrine::StoreError>& error) {
            if (error)
                m_log.write(QStringLiteral("cannot save the Hacker News story"), error->describe());
        });
}

void HackerNewsModel::finish()
{
    m_isLoading = false;
    emit refreshFinished();
}

void HackerNewsModel::setStory(const std::optional<HackerNewsStory>& story)
{
    if (m_story == story)
        return;
    m_story = story;
    emit storyChanged();
}

void HackerNewsModel::setFetchedAt(const std::optional<QDateTime>& date)
{
    if (m_fetchedAt == date)
        return;
    m_fetchedAt = date;
    emit fetchedAtChanged();
}

void HackerNewsModel::setOffline(bool offline)
{
    if (m_isOffline == offline)
        return;
    m_isOffline = offline;
    emit isOfflineChanged();
}

QVariantMap HackerNewsModel::storyMap(const HackerNewsStory& story, const QUrl& website)
{
    namespace Texts = pellandrine::FeedTileTexts;
    QVariantMap map{
        {QStringLiteral("id"), story.id},
        {QStringLiteral("title"), story.title},
        {QStringLiteral("score"), story.score},
        {QStringLiteral("link"), story.link(website)},
        {QStringLiteral("comments"), story.discussionURL(website)},
        {QStringLiteral("header"), Texts::hackerNewsHeader(story, website, false)},
        {QStringLiteral("offlineHeader"), Texts::hackerNewsHeader(story, website, true)},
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
    return m_story ? QVariant(storyMap(*m_story, m_website)) : QVariant();
}

QVariant HackerNewsModel::fetchedAtValue() const
{
    return m_fetchedAt ? QVariant(*m_fetchedAt) : QVariant();
}

} // namespace quorvelle
