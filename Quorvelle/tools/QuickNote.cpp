#include "QuickNote.h"

#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"

#include <PellandrineCore/store/JSONFileStore.h>
#include <PellandrineCore/store/ShownText.h>
#include <PellandrineCore/tools/StrictUtf8.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace quorvelle {

namespace {

using QuickNoteLogLines = QList<QPair<QString, QString>>;

struct QuickNoteRead {
    std::optional<QString> text;
    QuickNoteLogLines log;
    // Where a file that could not be read went, and why it could not.
    QString keptAs;
    QString why;
    // Text an earlier run could not save, kept beside the note.
    QString unsaved;
};

struct QuickNoteWritten {
    std::optional<QString> error;
    QuickNoteLogLines log;
    // Where another program's version of the note went before ours replaced it.
    QString keptAs;
    // What the file holds after a write that failed, when it could be read.
    std::optional<QString> seen;
};

constexpr std::chrono::milliseconds kQuickNoteWriteGrace{2000};
const QLatin1String kQuickNoteChanged(".changed-");
const QLatin1String kQuickNoteUnsaved(".unsaved-");

// Writes `bytes` to a new file beside `path`, named for why and when; its path, or nothing (logged).
std::optional<QString> quickNoteKeepBeside(const QString& path, QLatin1String why, const QByteArray& bytes,
                                           const QDateTime& now, QuickNoteLogLines& log)
{
    const QString stamp = now.toUTC().toString(QStringLiteral("yyyyMMddTHHmmss")) + QLatin1Char('Z');
    QString target = path + why + stamp;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = path + why + stamp + QLatin1Char('-') + QString::number(n);
    if (auto error = pellandrine::writeFileAtomically(target, bytes)) {
        log.append({QStringLiteral("cannot keep a copy of the quick note"), error->describe()});
        return std::nullopt;
    }
    return target;
}

// The note's text, when the file is one we can take in. A file that cannot be (too large, not a
// regular file, not UTF-8) is set aside when `setAside`: the next keystroke would replace it.
QuickNoteRead quickNoteRead(const QString& path, const QDateTime& now, bool setAside)
{
    QuickNoteRead read;
    // Nothing there, or a link to a file not made yet (a fresh set of dotfiles): the first save
    // makes the file, where the link points.
    if (!QFileInfo::exists(path))
        return read;
    // Bounded and regular only: a FIFO in the note's place would hold the writer (and with it every
    // save) for ever, and a link to an endless device would fill the memory.
    const pellandrine::StoreResult<QByteArray> bytes = pellandrine::readRegularFile(path, QuickNote::kMaxFileBytes);
    if (!bytes) {
        read.why = bytes.error().describe();
        read.why = read.why.mid(read.why.lastIndexOf(QStringLiteral(": ")) + 2);
    } else if (auto text = pellandrine::StrictUtf8::decode(bytes.value())) {
        read.text = std::move(*text);
        return read;
    } else {
        read.why = QStringLiteral("not UTF-8 text");
    }
    if (setAside)
        read.keptAs = pellandrine::setAsideUnreadable(path, read.why, now, [&read](const QString& what, const QString& error) {
                          read.log.append({what, error});
                      }).value_or(QString());
    return read;
}

// Writes the note; a version of the file we did not write or read (`expected`) is first kept beside.
QuickNoteWritten quickNoteWrite(const QString& path, const QString& text, const std::optional<QString>& expected,
                                const QDateTime& now)
{
    QuickNoteWritten written;
    const QByteArray bytes = text.toUtf8();
    if (QFileInfo::exists(path)) {
        const pellandrine::StoreResult<QByteArray> found = pellandrine::readRegularFile(path, QuickNote::kMaxFileBytes);
        if (!found) {
            // Another program put there what we cannot read back: it goes aside whole.
            const QString why = found.error().describe();
            written.keptAs = pellandrine::setAsideUnreadable(path, why.mid(why.lastIndexOf(QStringLiteral(": ")) + 2), now,
                                                             [&written](const QString& what, const QString& error) {
                                                                 written.log.append({what, error});
                                                             }).value_or(QString());
        } else if (found.value() != bytes && (!expected || found.value() != expected->toUtf8())) {
            written.keptAs = quickNoteKeepBeside(path, kQuickNoteChanged, found.value(), now, written.log).value_or(QString());
            written.seen = pellandrine::StrictUtf8::decode(found.value());
        }
    }
    if (auto error = pellandrine::makeFolder(QFileInfo(path).absolutePath()))
        written.error = error->describe();
    else if (auto error = pellandrine::writeFileAtomically(path, bytes))
        written.error = error->describe();
    return written;
}

} // namespace

QuickNote::QuickNote(const Services& services, QObject* parent)
    : QObject(parent)
    , m_clock(services.clock)
    , m_scheduler(services.scheduler)
    , m_log(services.log)
    , m_path(services.paths.applicationSupportFile(QStringLiteral("QuickNote.txt")))
    , m_writer(std::make_unique<QThreadPool>())
{
    m_writer->setMaxThreadCount(1);
    // On the writer too, so the file is set aside (when it must be) before any write.
    BackgroundWork::run(
        this, m_writer.get(),
        [path = m_path, now = m_clock.now()] {
            QuickNoteRead read = quickNoteRead(path, now, true);
            const QFileInfo note(path);
            const QStringList unsaved = note.dir().entryList({note.fileName() + kQuickNoteUnsaved + QLatin1Char('*')},
                                                             QDir::Files, QDir::Name);
            if (!unsaved.isEmpty())
                read.unsaved = note.dir().filePath(unsaved.last());
            return read;
        },
        [this](const QuickNoteRead& read) {
            for (const auto& [what, error] : read.log)
                m_log.write(what, error);
            if (!read.keptAs.isEmpty())
                setNotice(QStringLiteral("The note's file could not be read (%1). It was kept as %2, and the note "
                                         "starts empty.")
                              .arg(read.why, read.keptAs));
            else if (!read.unsaved.isEmpty())
                setNotice(QStringLiteral("Text that could not be saved when the note was last closed is kept in %1.")
                              .arg(read.unsaved));
            m_disk = read.text;
            loaded(read.text);
            watch();
        });
}

QuickNote::~QuickNote()
{
    // Quitting within half a second of the last keystroke, or while the file takes no saves (made
    // read-only): what was typed is written before the writer is let go, or kept beside the note.
    auto result = std::make_shared<QuickNoteWritten>();
    auto kept = std::make_shared<QString>();
    if ((m_savePending || !m_saveFailure.isEmpty()) && m_hasLoaded)
        m_writer->start([path = m_path, text = m_text, disk = m_disk, now = m_clock.now(), result, kept] {
            *result = quickNoteWrite(path, text, disk, now);
            if (result->error)
                *kept = quickNoteKeepBeside(path, kQuickNoteUnsaved, text.toUtf8(), now, result->log).value_or(QString());
        });
    BackgroundWork::finish(m_writer, kQuickNoteWriteGrace);
    // Read only when the writer ended in time; else the write still owns it.
    if (!m_writer)
        return;
    for (const auto& [what, error] : std::as_const(result->log))
        m_log.write(what, error);
    if (result->error)
        m_log.write(kept->isEmpty() ? QStringLiteral("cannot save the quick note")
                                    : QStringLiteral("cannot save the quick note, kept its text as %1").arg(*kept),
                    *result->error);
}

void QuickNote::loaded(const std::optional<QString>& text)
{
    const QString stored = text.value_or(QString());
    const bool keepTyped = m_typedBeforeLoad && !m_text.isEmpty();
    QString merged = stored;
    if (keepTyped) {
        if (!merged.isEmpty() && !merged.endsWith(QLatin1Char('\n')))
            merged += QLatin1Char('\n');
        merged += m_text;
    }
    if (m_text != merged) {
        m_text = merged;
        emit textChanged();
    }
    m_hasLoaded = true;
    emit hasLoadedChanged();
    if (keepTyped)
        save();
}

void QuickNote::watch()
{
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        const auto changed = [this] {
            const quint64 generation = ++m_checkGeneration;
            m_scheduler.after(kWatchDelay, this, [this, generation] {
                if (generation == m_checkGeneration)
                    check();
            });
        };
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
        // A file replaced whole (a sync tool's rename) is seen in its folder.
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!m_watcher->directories().contains(folder) && QFileInfo(folder).isDir())
        m_watcher->addPath(folder);
    if (!m_watcher->files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher->addPath(m_path);
}

void QuickNote::check()
{
    BackgroundWork::run(this, m_writer.get(), [path = m_path, now = m_clock.now()] { return quickNoteRead(path, now, false); },
                        [this](const QuickNoteRead& read) {
                            watch();
                            // Gone, or nothing we can take in: the next save keeps what is there.
                            if (!read.text || read.text == m_disk)
                                return;
                            // An edit of ours is on its way, or waits for the file to take it: that
                            // save keeps the other version beside the note.
                            if (m_savePending || m_writing > 0 || !m_saveFailure.isEmpty())
                                return;
                            m_disk = read.text;
                            if (m_text != *read.text) {
                                m_text = *read.text;
                                emit textChanged();
                            }
                        });
}

void QuickNote::setText(const QString& text)
{
    if (m_text != text) {
        m_text = text;
        emit textChanged();
    }
    if (m_hasLoaded)
        save();
    else
        m_typedBeforeLoad = true;
}

void QuickNote::save()
{
    const quint64 generation = ++m_saveGeneration;
    m_savePending = true;
    m_scheduler.after(kSaveDelay, this, [this, generation] {
        if (generation == m_saveGeneration)
            write();
    });
}

void QuickNote::flush()
{
    if (!m_savePending)
        return;
    // The delayed save finds itself outdated and does nothing.
    ++m_saveGeneration;
    write();
}

void QuickNote::write()
{
    m_savePending = false;
    ++m_writing;
    BackgroundWork::run(
        this, m_writer.get(),
        [path = m_path, text = m_text, disk = m_disk, now = m_clock.now()] { return quickNoteWrite(path, text, disk, now); },
        [this, text = m_text](const QuickNoteWritten& result) {
            --m_writing;
            for (const auto& [what, error] : result.log)
                m_log.write(what, error);
            if (!result.keptAs.isEmpty())
                setNotice(QStringLiteral("Another program changed the note while you typed. Your text is saved here; "
                                         "the other version was kept as %1.")
                              .arg(result.keptAs));
            if (result.error) {
                // What the file holds now was seen (and kept beside): the next try keeps it no more.
                if (result.seen)
                    m_disk = result.seen;
                // Said where the user types, and tried again until the folder takes it; the text
                // stays as typed.
                m_log.saveFailed(m_path, QStringLiteral("cannot save the quick note"), *result.error, this, [this] {
                    if (!m_savePending)
                        write();
                });
                setSaveFailure(result.error->mid(result.error->lastIndexOf(QStringLiteral(": ")) + 2));
            } else {
                m_disk = text;
                m_log.saved(m_path);
                setSaveFailure({});
            }
            watch();
            emit written();
        });
}

void QuickNote::setSaveFailure(const QString& reason)
{
    if (m_saveFailure == reason)
        return;
    m_saveFailure = reason;
    emit saveFailureChanged();
}

void QuickNote::setNotice(const QString& notice)
{
    if (m_notice == notice)
        return;
    m_notice = notice;
    emit noticeChanged();
}

void QuickNote::waitForWrites()
{
    m_writer->waitForDone();
}

std::optional<QString> QuickNote::firstLine() const
{
    const qsizetype size = m_text.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype visible = start;
        while (visible < size && (m_text[visible] == QLatin1Char(' ') || m_text[visible] == QLatin1Char('\t')))
            ++visible;
        if (visible < size && m_text[visible] != QLatin1Char('\n')) {
            // The tile shows one line, and no more of it than it can show: laying out megabytes of
            // it would stall the bar for seconds, and even looking for its end costs every key in
            // a note of one long line.
            const qsizetype most = std::min(size - start, pellandrine::ShownText::kMaxLength + 1);
            const qsizetype end = QStringView(m_text).sliced(start, most).indexOf(QLatin1Char('\n'));
            return pellandrine::ShownText::cut(m_text.mid(start, end < 0 ? most : end));
        }
        start = visible + 1;
    }
    return std::nullopt;
}

QVariant QuickNote::firstLineValue() const
{
    const auto line = firstLine();
    return line ? QVariant(*line) : QVariant();
}

} // namespace quorvelle
