/*
 * Keeps the open review on disk between runs, as Review.json and one PNG per page in a single
 * folder. load() reads it back on the worker pool; keep() marks a change and, after a delay,
 * write() copies the model's state and queues keeperWrite(). Nothing is written until the result
 * of load() has arrived. m_generation calls off delayed writes that are out of date, and
 * m_picturesKept spares pictures already handed over from being encoded again.
 */
#include "ReviewKeeper.h"

#include "ReviewExport.h"
#include "ScreenNotesModel.h"
#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QThreadPool>

namespace quorvelle {

namespace {

using pellandrine::ReviewArchive;
using KeeperLogLines = QList<QPair<QString, QString>>;

constexpr char kReviewFile[] = "Review.json";
// The longest that the destructor and flush() wait for the writer.
constexpr std::chrono::milliseconds kKeeperWriteGrace { 10000 };

// What the worker read. It does no logging itself: the lines travel back here and load() writes
// them to the log.
struct KeeperRead {
    std::optional<ReviewKeeper::Kept> kept;
    KeeperLogLines log;
    // For the user: the kept review was set aside, or cut, and where the file as it was is.
    QString notice;
};

struct KeeperWrite {
    ReviewArchive archive;
    // The pictures not on disk yet.
    QHash<QUuid, QImage> pictures;
};

QString reviewPath(const QString& folder)
{
    return folder + QLatin1Char('/') + QLatin1String(kReviewFile);
}

KeeperRead keeperRead(const QString& folder, const QDateTime& now)
{
    KeeperRead read;
    pellandrine::clearAtomicWriteLeftovers(folder);
    const QString path = reviewPath(folder);
    const QFileInfo info(path);
    // exists() is false for a link whose target is gone. The second test sends such a link on to
    // the read, so it is not taken for a first run with nothing kept.
    if (!info.exists() && !info.isSymLink())
        return read;
    const pellandrine::StoreResult<QByteArray> bytes = pellandrine::readRegularFile(path, ReviewArchive::kMaxFileBytes);
    QStringList cut;
    std::optional<ReviewArchive> archive = bytes ? ReviewArchive::decode(bytes.value(), &cut) : std::nullopt;
    const pellandrine::FailureLog log = [&read](const QString& what, const QString& error) { read.log.append({ what, error }); };
    if (!archive) {
        // The review written next would replace it: kept aside first.
        if (const std::optional<QString> aside = pellandrine::setAsideUnreadable(
                path, bytes ? QStringLiteral("not a screen review") : bytes.error().describe(), now, log))
            read.notice = QStringLiteral("The review kept from the last run could not be read; it was kept as %1.").arg(*aside);
        return read;
    }
    // What was cut to be shown is not lost: the file as it was goes aside before the next write.
    if (!cut.isEmpty()) {
        if (const std::optional<QString> aside = pellandrine::keepCopyAside(path, cut.join(QStringLiteral("; ")), now, log))
            read.notice = QStringLiteral("A note of the kept review was too long and was cut; the review as it was is kept as %1.")
                              .arg(*aside);
    }
    ReviewKeeper::Kept kept { std::move(*archive), {} };
    for (const pellandrine::ReviewPage& page : std::as_const(kept.archive.review.pages)) {
        const QString picture = folder + QLatin1Char('/') + ReviewArchive::pictureName(page.id);
        const pellandrine::StoreResult<QByteArray> data = pellandrine::readRegularFile(picture, ReviewKeeper::kMaxPictureBytes);
        // Stays null when the file cannot be read as well as when it is no valid PNG, so both end
        // in the same log line.
        QImage image;
        if (data)
            image.loadFromData(data.value(), "PNG");
        // A page whose picture is gone keeps its notes.
        if (image.isNull())
            read.log.append({ QStringLiteral("cannot read a kept screen capture"), picture });
        else
            kept.images.insert(page.id, image);
    }
    read.kept = std::move(kept);
    return read;
}

// Returns at the first error, so a picture that fails leaves the previous Review.json in place.
// Old pictures are removed only after the new review is on disk and no longer names them.
std::optional<QString> keeperWrite(const QString& folder, const KeeperWrite& write)
{
    if (auto error = pellandrine::makeFolder(folder))
        return error->describe();
    for (auto picture = write.pictures.cbegin(); picture != write.pictures.cend(); ++picture) {
        const QByteArray bytes = ReviewExport::pngBytes(picture.value());
        if (bytes.isEmpty())
            return QStringLiteral("cannot encode a capture as PNG");
        if (auto error = pellandrine::writeFileAtomically(
                folder + QLatin1Char('/') + ReviewArchive::pictureName(picture.key()), bytes))
            return error->describe();
    }
    // The review last: it names only pictures already written.
    if (auto error = pellandrine::writeFileAtomically(reviewPath(folder), write.archive.encode()))
        return error->describe();
    // Pictures of pages removed since.
    QSet<QString> names;
    for (const pellandrine::ReviewPage& page : write.archive.review.pages)
        names.insert(ReviewArchive::pictureName(page.id));
    // Any PNG here that no page names is deleted, hidden ones too, so the folder must not be
    // shared with other pictures.
    const QStringList pictures = QDir(folder).entryList({ QStringLiteral("*.png") }, QDir::Files | QDir::Hidden);
    for (const QString& name : pictures)
        if (!names.contains(name))
            QFile::remove(folder + QLatin1Char('/') + name);
    return std::nullopt;
}

} // namespace

ReviewKeeper::ReviewKeeper(QString folder, Scheduler& scheduler, const Clock& clock, SystemLog& log, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_scheduler(scheduler)
    , m_clock(clock)
    , m_log(log)
    , m_writer(std::make_unique<QThreadPool>())
{
    // One thread makes the jobs run in the order they were queued: a write comes after the read,
    // and a removal after the writes before it.
    m_writer->setMaxThreadCount(1);
}

ReviewKeeper::~ReviewKeeper()
{
    // A quit within a moment of the last edit: what was done is written before the writer goes.
    ++m_generation;
    if (m_pending && m_loaded)
        write();
    BackgroundWork::finish(m_writer, kKeeperWriteGrace);
    // A null m_writer after finish() is taken to mean that the grace ran out.
    if (!m_writer)
        m_log.write(QStringLiteral("cannot keep the screen review"), QStringLiteral("the disk did not answer in time"));
}

void ReviewKeeper::load(std::function<void(std::optional<Kept>, const QString& notice)> loaded)
{
    BackgroundWork::run(this, m_writer.get(), [folder = m_folder, now = m_clock.now()] { return keeperRead(folder, now); },
        [this, loaded = std::move(loaded)](const KeeperRead& read) {
            for (const auto& [what, error] : read.log)
                m_log.write(what, error);
            // Set before loaded() is called, so that a keep() made from inside it can schedule a
            // write.
            m_loaded = true;
            if (read.kept)
                for (auto image = read.kept->images.cbegin(); image != read.kept->images.cend(); ++image)
                    m_picturesKept.insert(image.key());
            loaded(read.kept, read.notice);
            // A change made while the kept review was read.
            if (m_pending)
                keep(*m_model);
        });
}

void ReviewKeeper::keep(const ScreenNotesModel& model)
{
    if (m_model != &model) {
        disconnect(m_modelGone);
        m_model = &model;
        // Clearing both together keeps the rule that a pending change has a live model; load()
        // dereferences m_model on the strength of it.
        m_modelGone = connect(&model, &QObject::destroyed, this, [this] {
            m_model = nullptr;
            m_pending = false;
        });
    }
    m_pending = true;
    // A write now could replace the kept review before it is read. The change stays pending, and
    // load() calls keep() again once the result is in.
    if (!m_loaded)
        return;
    // Only the last of a run of edits writes: after three quick calls the timers hold, say, 1, 2
    // and 3, and the first two find m_generation at 3 and do nothing.
    const quint64 generation = ++m_generation;
    m_scheduler.after(kDelay, this, [this, generation] {
        if (generation == m_generation)
            write();
    });
}

void ReviewKeeper::write()
{
    if (!m_pending || !m_model)
        return;
    m_pending = false;
    // Copied here, so the worker never reads the model while it is being edited.
    KeeperWrite job { { m_model->review(), m_model->started(), m_model->pageID() }, {} };
    const QHash<QUuid, QImage>& images = m_model->images();
    for (const pellandrine::ReviewPage& page : std::as_const(job.archive.review.pages)) {
        const auto image = images.constFind(page.id);
        // A picture is handed over once per page id, which relies on the image under an id not
        // changing.
        if (image != images.cend() && !m_picturesKept.contains(page.id)) {
            job.pictures.insert(page.id, *image);
            // Marked when queued, not when written, so that a second write made meanwhile does not
            // encode it again.
            m_picturesKept.insert(page.id);
        }
    }
    BackgroundWork::run(this, m_writer.get(), [folder = m_folder, job = std::move(job)] { return keeperWrite(folder, job); },
        [this](const std::optional<QString>& error) {
            if (!error)
                return;
            m_log.write(QStringLiteral("cannot keep the screen review"), *error);
            // Written whole at the next change.
            m_picturesKept.clear();
        });
}

void ReviewKeeper::discard()
{
    // A delayed write still waiting finds another number and does nothing.
    ++m_generation;
    m_pending = false;
    // The files go with the folder, so pictures kept later have to be written anew.
    m_picturesKept.clear();
    if (!m_loaded)
        return;
    // After any write still queued, so nothing comes back.
    BackgroundWork::run(this, m_writer.get(), [folder = m_folder] { return QDir(folder).removeRecursively(); },
        [this](bool removed) {
            if (!removed)
                m_log.write(QStringLiteral("cannot remove the closed screen review"), m_folder);
        });
}

void ReviewKeeper::flush()
{
    // The pending change is written at once instead of after the delay. The wait is bounded: after
    // 10 seconds flush() goes on even if the disk has not finished.
    ++m_generation;
    if (m_pending && m_loaded)
        write();
    m_writer->waitForDone(int(kKeeperWriteGrace.count()));
    BackgroundWork::deliver(this);
}

} // namespace quorvelle
