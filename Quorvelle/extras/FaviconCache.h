#pragma once

#include "web/WebRetry.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

namespace quorvelle {

// The small icon of each bookmarked site: the file Favicons/<host>.ico in the application's data
// folder when it makes an image, else the site's /favicon.ico over HTTPS, stored for the next runs.
// Each host is asked once per run, unless no answer came (offline, a site down): those are asked
// again on the web clients' backoff, and at once when a list that shows them asks for them again.
// A preview cache (the gallery's) never reads a file or contacts a site.
class FaviconCache : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the bookmarks")
public:
    // Where a host's icon is asked for; tests point it at a local server.
    using Address = std::function<QUrl(const QString& host)>;

    // An icon body larger than this is no site icon: the request is given up.
    static constexpr qint64 kMaxIconBytes = 512 * 1024;
    // Nor is a picture larger than this on either side.
    static constexpr int kMaxIconSide = 1024;
    static constexpr int kRequestTimeoutMs = 10'000;

    // The live cache over `folder` (the Favicons folder), asking again on `scheduler`'s timer.
    FaviconCache(const QString& folder, Scheduler& scheduler, Address address = siteAddress, QObject* parent = nullptr);
    // The preview cache.
    explicit FaviconCache(QObject* parent = nullptr);
    ~FaviconCache() override;

    [[nodiscard]] static QUrl siteAddress(const QString& host);
    // The icon file's name for a host, or nothing for a host that cannot name a file of the folder
    // ("", ".", "..", or holding NUL, "/" or "\").
    [[nodiscard]] static std::optional<QString> fileName(const QString& host);

    [[nodiscard]] bool isOffline() const { return m_offline; }
    // The host's icon, or a null image while there is none.
    Q_INVOKABLE QImage image(const QString& host) const { return m_images.value(host); }
    // Starts loading the host's icon unless it is known or was tried in this run; a host whose
    // site gave no answer is asked again now.
    Q_INVOKABLE void load(const QString& host);

    // The backoff of the hosts waiting to be asked again; none for the preview cache.
    [[nodiscard]] const WebRetry* retry() const { return m_retry ? &*m_retry : nullptr; }

signals:
    void imagesChanged();

private:
    void fetch(const QString& host);
    void fetchUnanswered();
    void keep(const QString& host, const QImage& image);

    bool m_offline;
    QString m_folder;
    Address m_address;
    QHash<QString, QImage> m_images;
    QSet<QString> m_requested;
    // Hosts whose site gave no answer, asked again together.
    QSet<QString> m_unanswered;
    // Only the live cache asks sites, so only it asks again.
    std::optional<WebRetry> m_retry;
    // Reading and writing the icon files, off the main thread.
    std::unique_ptr<QThreadPool> m_files;
};

} // namespace quorvelle
