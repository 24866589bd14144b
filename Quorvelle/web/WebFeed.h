#pragma once

#include "web/WebAnswer.h"
#include "web/WebLog.h"
#include "web/WebRetry.h"

#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/SystemLog.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QThreadPool>
#include <QtCore/QVariant>

#include <chrono>
#include <functional>
#include <optional>
#include <type_traits>

namespace quorvelle {

// The fetch, cache and refresh of a tile's web feed (the top story, the exchange rates): what the
// service last gave is kept in a cache file of its own, so the tile has it at once after a restart.
// A refresh reads the cache while nothing is shown yet, asks the service only when what it shows
// is `freshSeconds` old or older, and spaces its attempts more than `retrySeconds` apart. An
// attempt that brings nothing keeps what is shown and marks the feed offline; the service is then
// asked again by itself on the web clients' backoff (WebRetry), and at once by tryAgainNow() (its
// panel or tile opened).
//
// `Model` (the feed's QObject) derives from this and provides, for it alone to call:
//   bool hasPayload() const;                     // something is shown
//   void showCached(const Payload&);             // what the cache file held
//   void show(const Payload&);                   // what the service just gave
//   void fetchFeed();                            // asks the service, ends with fetched(...)
//   signals fetchedAtChanged(), isOfflineChanged() (also when problem() changes), refreshFinished()
// Requests never block, one refresh runs at a time, and every refresh that ran ends with
// refreshFinished(), whatever it did.
template <typename Model, typename Cache>
class WebFeed {
public:
    using Payload = std::remove_cvref_t<decltype(Cache::payload)>;

    struct Services {
        const Paths& paths;
        const Clock& clock;
        Scheduler& scheduler;
        SystemLog& log;
        QThreadPool& pool;
    };
    struct Rules {
        QString cacheFile;
        qint64 freshSeconds;
        qint64 retrySeconds;
        // The log line of a cache that could not be written.
        QString saveFailure;
        std::chrono::milliseconds transferTimeout;
        qint64 maxAnswerBytes;
        WebTransfer::Redirects redirects;
    };

    [[nodiscard]] const std::optional<QDateTime>& fetchedAt() const { return m_fetchedAt; }
    [[nodiscard]] bool isOffline() const { return m_isOffline; }
    // While offline, what went wrong, in the few words a tile has room for ("Offline", "Timed
    // out", "Too large"); empty otherwise.
    [[nodiscard]] const QString& problem() const { return m_problem; }
    // While offline, whether the service is asked again by itself: a service down, busy or not
    // answering may come back; an answer of what it has ("not found", a body no feed reads) is
    // its answer until something changes, and is asked again only with the tile's next refresh.
    [[nodiscard]] bool triesAgain() const { return m_triesAgain; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] const std::optional<QDateTime>& lastAttempt() const { return m_lastAttempt; }
    [[nodiscard]] QString cachePath() const { return m_store.url(); }

    // Tests wait less than a real transfer may take.
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_rules.transferTimeout = timeout; }
    [[nodiscard]] WebRetry& retry() { return m_retry; }

    // After a failure, asks the service now instead of at the end of the backoff's wait.
    void tryAgainNow() { m_retry.now(); }

protected:
    WebFeed(Model* model, const Services& services, Rules rules)
        : m_model(model)
        , m_clock(services.clock)
        , m_log(services.log)
        , m_pool(services.pool)
        , m_store(services.paths.applicationSupportFile(rules.cacheFile))
        , m_rules(std::move(rules))
        , m_retry(services.scheduler, [this] { retryFeed(); })
    {
    }

    // Starts a refresh unless one runs or the last attempt is `retrySeconds` old or less.
    void refreshFeed()
    {
        if (m_isLoading)
            return;
        if (m_lastAttempt) {
            const qint64 since = m_lastAttempt->secsTo(m_clock.now());
            // An attempt in the future (the clock was set back) does not hold requests off until then.
            if (since >= 0 && since <= m_rules.retrySeconds)
                return;
        }
        startRefresh();
    }

    // The body of a 200 answer from `url`, or nothing; on the model's thread. Without a body, what
    // became of the request is what an attempt that ends with nothing shows.
    void get(const QUrl& url, std::function<void(std::optional<QByteArray> body)> answer)
    {
        WebTransfer::Request request;
        request.url = url;
        request.idle = m_rules.transferTimeout;
        request.maxBytes = m_rules.maxAnswerBytes;
        request.redirects = m_rules.redirects;
        WebAnswer::get(std::move(request), m_model, [this, answer = std::move(answer)](const WebAnswer& taken) {
            std::optional<QByteArray> body = taken.okBody();
            // A success of another status than 200 is not what the feed sends either.
            if (!body)
                m_failure = taken.attempt.succeeded()
                    ? pellandrine::WebAttempt{pellandrine::WebOutcome::unreadable, taken.attempt.status, {}}
                    : taken.attempt;
            answer(std::move(body));
        });
    }

    // Ends the model's fetchFeed(): shows and caches what came, or keeps what is shown and goes offline.
    void fetched(const std::optional<Payload>& payload)
    {
        qCDebug(lcWeb).noquote() << "feed" << m_rules.cacheFile << (payload ? "refreshed" : "offline, nothing came")
                                 << "in" << m_fetching.elapsed() << "ms";
        if (!payload) {
            // What is shown stays, so the tile goes on showing it. Every request answered, so what
            // came was not what the feed sends.
            const pellandrine::WebAttempt failure =
                m_failure.value_or(pellandrine::WebAttempt{pellandrine::WebOutcome::unreadable, 200, {}});
            qCDebug(lcWeb).noquote() << failure.sentence(QStringLiteral("The service of ") + m_rules.cacheFile);
            const bool triesAgain = pellandrine::RetryBackoff::worthTryingAgain(failure);
            setOffline(true, failure.label(), triesAgain);
            if (triesAgain)
                m_retry.failed();
            else
                m_retry.reset();
            finish();
            return;
        }
        m_retry.succeeded();
        const Cache cache{*payload, m_clock.now()};
        m_model->show(cache.payload);
        setFetchedAt(cache.fetchedAt);
        setOffline(false, {});
        finish();
        const pellandrine::JSONFileStore store = m_store;
        BackgroundWork::run(
            m_model, &m_pool, [store, cache] { return store.save(std::optional<Cache>(cache)); },
            [this](const std::optional<pellandrine::StoreError>& error) {
                if (error)
                    m_log.write(m_rules.saveFailure, error->describe());
            });
    }

    [[nodiscard]] QVariant fetchedAtValue() const { return m_fetchedAt ? QVariant(*m_fetchedAt) : QVariant(); }

private:
    // What a worker found to log; written on the main thread, where the log lives.
    struct CacheRead {
        std::optional<Cache> cache;
        QList<QPair<QString, QString>> log;
    };

    // The backoff's attempt: past the spacing of the tile's refreshes, which it replaces while the
    // service fails.
    void retryFeed()
    {
        if (!m_isLoading)
            startRefresh();
    }

    void startRefresh()
    {
        m_isLoading = true;
        if (m_model->hasPayload()) {
            fetchUnlessFresh();
            return;
        }
        readCache();
    }

    void readCache()
    {
        const pellandrine::JSONFileStore store = m_store;
        const QDateTime now = m_clock.now();
        BackgroundWork::run(
            m_model, &m_pool,
            [store, now] {
                CacheRead read;
                auto loaded = store.load<std::optional<Cache>>([] { return std::optional<Cache>(); });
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
            [this](const CacheRead& read) {
                for (const auto& [what, error] : read.log)
                    m_log.write(what, error);
                // What came from the network meanwhile is newer than any cache.
                if (read.cache && !m_model->hasPayload()) {
                    m_model->showCached(read.cache->payload);
                    setFetchedAt(read.cache->fetchedAt);
                }
                fetchUnlessFresh();
            });
    }

    [[nodiscard]] bool isFresh() const
    {
        if (!m_fetchedAt)
            return false;
        const qint64 age = m_fetchedAt->secsTo(m_clock.now());
        // What is stamped in the future (the clock was set back) is of unknown age: fetch again.
        return age >= 0 && age < m_rules.freshSeconds;
    }

    void fetchUnlessFresh()
    {
        if (isFresh()) {
            qCDebug(lcWeb).noquote() << "feed" << m_rules.cacheFile << "is fresh, the service is not asked";
            finish();
            return;
        }
        m_fetching.start();
        m_failure.reset();
        m_lastAttempt = m_clock.now();
        m_model->fetchFeed();
    }

    void finish()
    {
        m_isLoading = false;
        emit m_model->refreshFinished();
    }

    void setFetchedAt(const std::optional<QDateTime>& date)
    {
        if (m_fetchedAt == date)
            return;
        m_fetchedAt = date;
        emit m_model->fetchedAtChanged();
    }

    void setOffline(bool offline, const QString& problem, bool triesAgain = false)
    {
        if (m_isOffline == offline && m_problem == problem && m_triesAgain == triesAgain)
            return;
        m_isOffline = offline;
        m_problem = problem;
        m_triesAgain = triesAgain;
        emit m_model->isOfflineChanged();
    }

    Model* m_model;
    // Since the service was asked, for the debug trace.
    QElapsedTimer m_fetching;
    const Clock& m_clock;
    SystemLog& m_log;
    QThreadPool& m_pool;
    pellandrine::JSONFileStore m_store;
    Rules m_rules;

    std::optional<QDateTime> m_fetchedAt;
    bool m_isOffline = false;
    QString m_problem;
    bool m_triesAgain = false;
    // The last request of this attempt that brought no usable answer.
    std::optional<pellandrine::WebAttempt> m_failure;
    bool m_isLoading = false;
    std::optional<QDateTime> m_lastAttempt;
    WebRetry m_retry;
};

} // namespace quorvelle
