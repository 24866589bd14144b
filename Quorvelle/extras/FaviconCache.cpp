#include "FaviconCache.h"

#include "ExtrasLog.h"

#include "platform/BackgroundWork.h"
#include "web/WebAnswer.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtGui/QImageReader>

#include <chrono>
#include <utility>

namespace quorvelle {

namespace {

// An image from icon bytes, decoded only when its declared size is an icon's: a header claiming a
// picture of 100,000 x 100,000 pixels is refused before anything is allocated for it.
QImage faviconCacheDecode(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > FaviconCache::kMaxIconBytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > FaviconCache::kMaxIconSide || size.height() > FaviconCache::kMaxIconSide)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

// The file's bytes when it is a regular file of an icon's size; nothing else is read (a FIFO put
// in its place never blocks the reading).
QByteArray faviconCacheReadFile(const QString& path)
{
    const auto bytes = pellandrine::readRegularFile(path, FaviconCache::kMaxIconBytes);
    return bytes ? bytes.value() : QByteArray();
}

void faviconCacheWriteFile(const QString& folder, const QString& path, const QByteArray& bytes)
{
    // A failure only means the icon is fetched again next run.
    if (pellandrine::makeFolder(folder))
        return;
    [[maybe_unused]] const auto failed = pellandrine::writeFileAtomically(path, bytes);
}

} // namespace

FaviconCache::FaviconCache(const QString& folder, Scheduler& scheduler, Address address, QObject* parent)
    : QObject(parent)
    , m_offline(false)
    , m_folder(folder)
    , m_address(std::move(address))
    , m_retry(std::in_place, scheduler, [this] { fetchUnanswered(); })
    , m_files(std::make_unique<QThreadPool>())
{
    m_files->setMaxThreadCount(1);
}

FaviconCache::FaviconCache(QObject* parent)
    : QObject(parent)
    , m_offline(true)
{
}

FaviconCache::~FaviconCache()
{
    BackgroundWork::finish(m_files, std::chrono::milliseconds(2000));
}

QUrl FaviconCache::siteAddress(const QString& host)
{
    return QUrl(QStringLiteral("https://") + host + QStringLiteral("/favicon.ico"), QUrl::StrictMode);
}

std::optional<QString> FaviconCache::fileName(const QString& host)
{
    if (host.isEmpty() || host == QLatin1String(".") || host == QLatin1String("..") || host.contains(QChar(0))
        || host.contains(QLatin1Char('/')) || host.contains(QLatin1Char('\\')))
        return std::nullopt;
    return host + QStringLiteral(".ico");
}

void FaviconCache::load(const QString& host)
{
    if (m_unanswered.contains(host)) {
        m_retry->now();
        return;
    }
    if (m_offline || m_requested.contains(host) || m_images.contains(host))
        return;
    m_requested.insert(host);
    const auto name = fileName(host);
    if (!name)
        return;
    const QString path = m_folder + QLatin1Char('/') + *name;
    BackgroundWork::run(
        this, m_files.get(), [path] { return faviconCacheDecode(faviconCacheReadFile(path)); },
        [this, host](const QImage& stored) {
            if (!stored.isNull())
                keep(host, stored);
            else
                fetch(host);
        });
}

void FaviconCache::fetch(const QString& host)
{
    const QUrl address = m_address(host);
    if (!address.isValid())
        return;
    WebTransfer::Request request;
    request.url = address;
    request.idle = std::chrono::milliseconds(kRequestTimeoutMs);
    // Given up as soon as the body outgrows an icon's size, whatever the server announced.
    request.maxBytes = kMaxIconBytes;
    // An icon asked for over HTTPS is never taken from a redirect to plain HTTP.
    request.redirects = WebTransfer::Redirects::noLessSafe;
    WebAnswer::get(std::move(request), this, [this, host](const WebAnswer& taken) {
        const std::optional<QByteArray> answer = taken.okBody();
        if (!answer) {
            qCDebug(lcExtras).noquote() << taken.attempt.sentence(QStringLiteral("The site"));
            if (pellandrine::RetryBackoff::worthTryingAgain(taken.attempt)) {
                m_unanswered.insert(host);
                // One wait for all the hosts of a round: the first failure of the round starts it.
                if (m_retry->waiting().count() == 0)
                    m_retry->failed();
            }
            return;
        }
        m_unanswered.remove(host);
        if (m_unanswered.isEmpty())
            m_retry->succeeded();
        const QByteArray body = *answer;
        const QImage image = faviconCacheDecode(body);
        if (image.isNull()) {
            qCDebug(lcExtras) << "site icon refused: not an image," << body.size() << "bytes";
            return;
        }
        qCDebug(lcExtras) << "site icon kept:" << body.size() << "bytes";
        keep(host, image);
        // Only what made an image is kept, exactly as the site sent it.
        const auto name = fileName(host);
        QThreadPool* files = m_files.get();
        files->start([folder = m_folder, path = m_folder + QLatin1Char('/') + name.value_or(QString()), body] {
            faviconCacheWriteFile(folder, path, body);
        });
    });
}

void FaviconCache::fetchUnanswered()
{
    const QSet<QString> hosts = std::exchange(m_unanswered, {});
    for (const QString& host : hosts)
        fetch(host);
}

void FaviconCache::keep(const QString& host, const QImage& image)
{
    m_images.insert(host, image);
    emit imagesChanged();
}

} // namespace quorvelle
