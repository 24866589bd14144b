#include "RecentDownloads.h"

#include "SystemRoomLog.h"

#include "platform/BackgroundWork.h"

#include <PellandrineCore/utilities/RecentFiles.h>
#include <PellandrineCore/store/PathBytes.h>
#include <PellandrineCore/store/PathName.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtGui/QDesktopServices>

namespace quorvelle {

RecentDownloads::RecentDownloads(QString folder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{
}

void RecentDownloads::load()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_isLoading)
        return;
    setLoading(true);
    QElapsedTimer listing;
    listing.start();
    BackgroundWork::run(
        this, QThreadPool::globalInstance(),
        [folder = m_folder] { return pellandrine::RecentFiles::newest(QDir(folder), count); },
        [this, listing](const QStringList& paths) {
            // How many, not which: file names are the user's own.
            qCDebug(lcSystemRoom) << "recent downloads listed:" << paths.size() << "in" << listing.elapsed() << "ms";
            QList<QUrl> files;
            files.reserve(paths.size());
            for (const QString& path : paths)
                files.append(pellandrine::PathBytes::url(path));
            if (files != m_files) {
                m_files = files;
                emit filesChanged();
            }
            if (!m_hasLoaded) {
                m_hasLoaded = true;
                emit hasLoadedChanged();
            }
            setLoading(false);
        });
}

bool RecentDownloads::open(const QUrl& file) const
{
    if (!file.isLocalFile() || !m_files.contains(file))
        return false;
    return QDesktopServices::openUrl(file);
}

QString RecentDownloads::fileName(const QUrl& file) const
{
    return pellandrine::shownFileName(pellandrine::PathBytes::fromUrl(file).value_or(QString()));
}

void RecentDownloads::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

} // namespace quorvelle
