#pragma once

#include <QtCore/QCache>
#include <QtCore/QMutex>
#include <QtCore/QThreadPool>
#include <QtGui/QImage>
#include <QtQuick/QQuickAsyncImageProvider>

namespace quorvelle {

// Thumbnails of stored clip images ("image://clipthumbnail/<percent-encoded path>"), decoded on a
// worker thread, never larger than 400 pixels on the longer side, turned upright as the image's
// orientation says, and kept for the life of the process: image files are named by their content,
// so a path always stands for the same pixels. A file that cannot be read gives an error and is not
// remembered, so the next load tries again.
class ClipThumbnailProvider final : public QQuickAsyncImageProvider {
public:
    static constexpr int maxPixelSize = 400;
    // Larger picture files are not read: none of ours comes near it.
    static constexpr qint64 maxFileBytes = qint64(512) * 1024 * 1024;
    static inline const QString providerId = QStringLiteral("clipthumbnail");

    ClipThumbnailProvider();

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

    // Decodes one thumbnail, on the calling thread; a null image when the file cannot be read. Only
    // a regular file is read (a FIFO or a device in its place gives a null image at once).
    [[nodiscard]] static QImage decode(const QString& path);

    // The process-wide store of decoded thumbnails, by path; safe from any thread.
    [[nodiscard]] static std::optional<QImage> cached(const QString& path);
    static void remember(const QString& path, const QImage& image);
    // How many decodes ran, for checking that each file is decoded once.
    [[nodiscard]] static int decodeCount();
    // How many of them ran on the application's main thread, where they would hold up frames.
    [[nodiscard]] static int mainThreadDecodeCount();

private:
    QThreadPool m_pool;
};

} // namespace quorvelle
