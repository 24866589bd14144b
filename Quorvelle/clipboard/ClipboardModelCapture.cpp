#include "ClipboardModel.h"

#include "ClipCapture.h"
#include "ClipboardLog.h"
#include "ClipboardPreferences.h"
#include "platform/BackgroundWork.h"
#include "platform/MemoryReturn.h"
#include "platform/Pasteboard.h"
#include "platform/SystemLog.h"

#include <PellandrineCore/clipboard/CopyPace.h>

#include <QtCore/QElapsedTimer>

namespace quorvelle {

// The watcher: every new copy on the clipboard read on a worker and recorded.

namespace {

// A copy larger than this leaves enough freed memory behind its reading to hand back.
constexpr qint64 kLargeCopyBytes = qint64(8) << 20;

} // namespace

void ClipboardModel::start()
{
    m_timer->start(kPollInterval);
}

void ClipboardModel::pollPasteboard()
{
    // Before anything else, so that forgetting works while recording is off.
    applyRetentionIfDue();

    // One copy is read at a time; a change meanwhile is looked at once that reading is done.
    if (m_capturing)
        return;
    const qint64 count = m_pasteboard.changeCount();
    if (count == m_lastChangeCount)
        return;
    // Seen from here on, whatever follows: a skipped or unreadable change is never looked at again.
    m_lastChangeCount = count;
    setCurrentItemID({});

    if (!m_settings.clipboardEnabled()) {
        qCDebug(lcClipboard) << "copy not recorded: the history is switched off";
        return;
    }
    const std::optional<QString> source = m_pasteboard.frontmostApplication();
    if (source && m_settings.ignoredBundleIDs().contains(*source)) {
        qCDebug(lcClipboard) << "copy not recorded: its application is on the ignore list";
        return;
    }

    // Another program's content is read on the worker: an owner that answers slowly, or never,
    // holds up that copy only, never the main thread.
    m_capturing = true;
    QElapsedTimer reading;
    reading.start();
    std::shared_ptr<PasteboardContent> content = m_pasteboard.content(kCaptureIdle);
    BackgroundWork::run(
        this, m_capturePool.get(),
        [content, folder = imageFolder()] { return ClipCapture::read(*content, folder); },
        [this, source, reading](const ClipCapture::Result& result) {
            m_capturing = false;
            // Reading a large copy (its bytes as offered, then as text) leaves their pages behind.
            if (result.bytes > kLargeCopyBytes)
                MemoryReturn::soon();
            // Only the kind and the size: what was copied stays out of every log.
            if (result.kind)
                qCDebug(lcClipboard).nospace().noquote() << "copy read: " << result.kind->rawValue() << ", " << result.bytes
                                               << " bytes, " << reading.elapsed() << " ms";
            else if (result.skipped == PasteboardContent::Failure::none)
                qCDebug(lcClipboard).nospace()
                    << "copy not recorded: concealed, empty or of no readable type (" << reading.elapsed() << " ms)";
            else
                qCDebug(lcClipboard).nospace().noquote()
                    << "copy skipped: " << PasteboardContent::reason(result.skipped) << " (" << reading.elapsed()
                    << " ms)";
            if (!result.unsavedImage.isEmpty() && result.imageFileName) {
                if (!keepUnsavedImage(*result.imageFileName, result.unsavedImage, result.imageFailure))
                    return;
            } else if (!result.imageFailure.isEmpty()) {
                m_log.write(QStringLiteral("cannot save clipboard image"), result.imageFailure);
            }
            if (result.skipped != PasteboardContent::Failure::none) {
                const PasteboardContent::Failure why = result.skipped;
                const QString owner = result.owner.isEmpty() ? QStringLiteral("the owner") : result.owner;
                // Once per owner and failure: a program that never answers, or offers the same
                // huge content again and again, would otherwise fill the log.
                const QString logged = owner + QLatin1Char(' ') + QString::number(int(why));
                if (!m_skippingOwners.contains(logged)) {
                    m_skippingOwners.insert(logged);
                    m_log.write(QStringLiteral("cannot read the clipboard, skipped a copy"),
                                why == PasteboardContent::Failure::silent
                                    ? QStringLiteral("%1 sent nothing for %2 ms").arg(owner).arg(kCaptureIdle.count())
                                : why == PasteboardContent::Failure::tooSlow
                                    ? QStringLiteral("%1 sent it slower than %2 KB a second")
                                          .arg(owner)
                                          .arg(pellandrine::CopyPace::kBytesPerSecond / 1024)
                                    : QStringLiteral("%1 offered more than %2 MB")
                                          .arg(owner)
                                          .arg(PasteboardContent::kMaxBytes / (1024 * 1024)));
                }
                setSkippedNotice(why == PasteboardContent::Failure::tooLarge
                                     ? QStringLiteral("Skipped a copy larger than %1 MB.")
                                           .arg(PasteboardContent::kMaxBytes / (1024 * 1024))
                                     : QStringLiteral("Skipped a copy: %1.").arg(PasteboardContent::reason(why)));
                return;
            }
            setSkippedNotice({});
            if (result.kind)
                insert(newClip(*result.kind, result.text, result.imageFileName, source, result.filePaths));
        });
}

bool ClipboardModel::isCapturing() const
{
    return m_capturing;
}

} // namespace quorvelle
