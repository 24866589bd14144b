/*
 * Keeps a short list of files from one folder and opens them on request. load() lists the folder
 * on a pool thread and its result handler publishes the list; open() accepts only URLs in that
 * published list and passes their path to the workspace. Failures to open come back later through
 * a callback and end as a toast.
 */
#include "RecentDownloads.h"

#include "SystemRoomLog.h"

#include "platform/BackgroundWork.h"
#include "platform/Workspace.h"

#include <PellandrineCore/utilities/RecentFiles.h>
#include <PellandrineCore/store/PathBytes.h>
#include <PellandrineCore/store/PathName.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QThread>

namespace quorvelle {

RecentDownloads::RecentDownloads(QString folder, Workspace& workspace, ShowToast showToast, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_workspace(workspace)
    , m_showToast(std::move(showToast))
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
    // The worker lambda carries its own copy of the folder path, so it reads no member of this
    // object while listing.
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
            // An unchanged listing emits nothing, so views bound to the files are not rebuilt.
            if (files != m_files) {
                m_files = files;
                emit filesChanged();
            }
            // Announced after the files are stored, so a handler of this signal already sees the
            // first listing.
            if (!m_hasLoaded) {
                m_hasLoaded = true;
                emit hasLoadedChanged();
            }
            // Cleared last: a load() called from a handler of the signals above still finds a pass
            // running and returns.
            setLoading(false);
        });
}

bool RecentDownloads::open(const QUrl& file)
{
    const std::optional<QString> path = pellandrine::PathBytes::fromUrl(file);
    if (!file.isLocalFile() || !m_files.contains(file) || !path)
        return false;
    // The outcome may arrive after this object is gone, hence the guarded pointer and the name
    // worked out beforehand.
    m_workspace.openFile(*path, [self = QPointer(this), name = fileName(file)](Workspace::OpenOutcome outcome) {
        if (!self || !self->m_showToast || outcome == Workspace::OpenOutcome::Opened)
            return;
        if (outcome == Workspace::OpenOutcome::NoApplication)
            self->m_showToast(QStringLiteral("Nothing opens ") + name,
                QStringLiteral("No application on this computer is set to open this kind of file. Install one that "
                               "does, or choose one as the default in your desktop's settings."),
                QStringLiteral("exclamationmark.triangle.fill"));
        else
            self->m_showToast(QStringLiteral("Could not open ") + name,
                QStringLiteral("The desktop's opener (xdg-open) did not start. Open the file from your Downloads "
                               "folder instead."),
                QStringLiteral("exclamationmark.triangle.fill"));
    });
    // True means the request was passed on, not that the file opened.
    return true;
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
