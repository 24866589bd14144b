#pragma once

#include "storage/StoredSetting.h"
#include "web/WebFeed.h"

#include <PellandrineCore/system/HackerNewsCache.h>
#include <PellandrineCore/system/HackerNewsStory.h>

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvelle {

class Clock;
class Paths;
class SystemLog;
class UserDefaults;

// The current top story of Hacker News for its tile, a web feed kept in a small cache file.
// Nothing is loaded at creation: the tile's refresh starts a load, which asks the network only when
// the story is 900 s old or older, and spaces its attempts more than 120 s apart. An attempt that
// brings no story keeps the old one and raises `isOffline`.
//
// Each answer is handled by the step that asked for it. Only a status of 200 counts, bodies stop at
// 1 MB, and a redirect is followed only to the same scheme, host and port.
class HackerNewsModel : public QObject, public WebFeed<HackerNewsModel, pellandrine::HackerNewsCache> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the live models")
    // {id, title, score, by, descendants, link, comments, header, offlineHeader, help}, or undefined
    // before the first story; `by` and `descendants` undefined when the item has none.
    Q_PROPERTY(QVariant story READ storyValue NOTIFY storyChanged)
    Q_PROPERTY(QVariant fetchedAt READ fetchedAtValue NOTIFY fetchedAtChanged)
    Q_PROPERTY(bool isOffline READ isOffline NOTIFY isOfflineChanged)
    // While offline, what went wrong in a tile's few words ("Offline", "Timed out").
    Q_PROPERTY(QString problem READ problem NOTIFY isOfflineChanged)
    // While offline, whether the service is asked again by itself (not after a final answer).
    Q_PROPERTY(bool triesAgain READ triesAgain NOTIFY isOfflineChanged)
public:
    struct Services {
        const Paths& paths;
        UserDefaults& defaults;
        const Clock& clock;
        Scheduler& scheduler;
        SystemLog& log;
        QThreadPool& pool;
    };

    // Scheme, host and port of the API and of the web site (comments pages); the public service's
    // when unset or not an http(s) address.
    static constexpr auto apiKey = "hackerNewsService";
    static constexpr auto websiteKey = "hackerNewsWebsite";
    static constexpr qint64 kFreshSeconds = 900;
    static constexpr qint64 kRetrySeconds = 120;
    static constexpr qsizetype kStoriesTried = 3;
    static constexpr std::chrono::seconds kTransferTimeout{15};
    // The top-stories list is a few kilobytes and an item less; nothing real comes near this.
    static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

    explicit HackerNewsModel(const Services& services, QObject* parent = nullptr);
    ~HackerNewsModel() override;

    [[nodiscard]] const std::optional<pellandrine::HackerNewsStory>& story() const { return m_story; }
    // Where the next fetch asks, and where the story's links lead: the settings as they stand.
    [[nodiscard]] QUrl api() const;
    [[nodiscard]] QUrl website() const;

    // Starts a load unless one runs or the last network attempt is 120 s old or less; returns at once.
    Q_INVOKABLE void refresh() { refreshFeed(); }
    // After a failure, asks now rather than at the end of the backoff's wait (the tile shows).
    Q_INVOKABLE void tryAgain() { tryAgainNow(); }
    // The map `story` publishes for a story, its addresses on `website`.
    // `problem`: what went wrong at the last fetch, for the header shown while offline.
    [[nodiscard]] static QVariantMap storyMap(const pellandrine::HackerNewsStory& story, const QUrl& website,
                                              const QString& problem = {});

signals:
    void storyChanged();
    void fetchedAtChanged();
    void isOfflineChanged();
    // Every load that ran ends with this, whatever it did.
    void refreshFinished();

private:
    friend class WebFeed<HackerNewsModel, pellandrine::HackerNewsCache>;

    [[nodiscard]] bool hasPayload() const { return m_story.has_value(); }
    void showCached(const pellandrine::HackerNewsStory& story) { setStory(story); }
    void show(const pellandrine::HackerNewsStory& story) { setStory(story); }
    void fetchFeed();
    void tryItem(QList<qint64> ids, qsizetype index);
    void setStory(const std::optional<pellandrine::HackerNewsStory>& story);
    [[nodiscard]] QVariant storyValue() const;

    StoredSetting<QString> m_api;
    StoredSetting<QString> m_website;
    std::optional<pellandrine::HackerNewsStory> m_story;
};

} // namespace quorvelle
