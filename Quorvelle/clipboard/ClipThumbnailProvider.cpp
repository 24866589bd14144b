#include "ClipThumbnailProvider.h"

#include <QtCore/QAtomicInt>
#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtCore/QRunnable>
#include <QtCore/QUrl>
#include <QtGui/QImageReader>
#include <QtQuick/QQuickTextureFactory>

namespace quorvelle {

namespace {

QMutex g_cacheLock;
// Thumbnails are at most 400 x 400 x 4 bytes; the cost is counted in kilobytes, 256 MB in all.
QCache<QString, QImage> g_cache(256 * 1024);
QAtomicInt g_decodes;
QAtomicInt g_mainThreadDecodes;

// Decodes on a pool thread and hands the image over by a queued signal, so a response the engine
// dropped meanwhile is never touched from the worker.
class ThumbnailJob final : public QObject, public QRunnable {
    Q_OBJECT
public:
    explicit ThumbnailJob(QString path)
        : m_path(std::move(path))
    {
    }

    void run() override
    {
        QImage image;
        if (auto hit = ClipThumbnailProvider::cached(m_path)) {
            image = *hit;
        } else {
            image = ClipThumbnailProvider::decode(m_path);
            if (!image.isNull())
                ClipThumbnailProvider::remember(m_path, image);
        }
        emit done(image);
    }

signals:
    void done(const QImage& image);

private:
    QString m_path;
};

class ThumbnailResponse final : public QQuickImageResponse {
public:
    ThumbnailResponse(const QString& path, QThreadPool& pool)
    {
        auto* job = new ThumbnailJob(path);
        connect(job, &ThumbnailJob::done, this, &ThumbnailResponse::handleDone, Qt::QueuedConnection);
        pool.start(job);
    }

    QQuickTextureFactory* textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }

    QString errorString() const override
    {
        return m_image.isNull() ? QStringLiteral("cannot read the image") : QString();
    }

private:
    void handleDone(const QImage& image)
    {
        m_image = image;
        emit finished();
    }

    QImage m_image;
};

} // namespace

ClipThumbnailProvider::ClipThumbnailProvider()
{
    // Decoding is disk and processor bound: a few at a time keeps the rest of the system responsive.
    m_pool.setMaxThreadCount(2);
}

QQuickImageResponse* ClipThumbnailProvider::requestImageResponse(const QString& id, const QSize&)
{
    return new ThumbnailResponse(QUrl::fromPercentEncoding(id.toUtf8()), m_pool);
}

QImage ClipThumbnailProvider::decode(const QString& path)
{
    g_decodes.fetchAndAddRelaxed(1);
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        g_mainThreadDecodes.fetchAndAddRelaxed(1);
    // Only a regular file of a picture's size is read: a FIFO or a device put in its place would
    // hold the decoding thread for ever.
    const QFileInfo file(path);
    if (!file.isFile() || file.size() > maxFileBytes)
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid())
        return {};
    // The orientation turns the image before it is scaled: a quarter turn swaps the sides.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    if (size.width() > maxPixelSize || size.height() > maxPixelSize) {
        const QSize scaled = size.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio);
        reader.setScaledSize(reader.transformation() & QImageIOHandler::TransformationRotate90 ? scaled.transposed()
                                                                                                : scaled);
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Readers that cannot scale while decoding give the full image; scale it here.
    if (image.width() > maxPixelSize || image.height() > maxPixelSize)
        image = image.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

std::optional<QImage> ClipThumbnailProvider::cached(const QString& path)
{
    QMutexLocker lock(&g_cacheLock);
    if (const QImage* image = g_cache.object(path))
        return *image;
    return std::nullopt;
}

void ClipThumbnailProvider::remember(const QString& path, const QImage& image)
{
    QMutexLocker lock(&g_cacheLock);
    g_cache.insert(path, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
}

int ClipThumbnailProvider::decodeCount()
{
    return g_decodes.loadRelaxed();
}

int ClipThumbnailProvider::mainThreadDecodeCount()
{
    return g_mainThreadDecodes.loadRelaxed();
}

} // namespace quorvelle

#include "ClipThumbnailProvider.moc"
