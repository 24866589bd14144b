#include "QuickNote.h"

#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"

#include <PellandrineCore/store/JSONFileStore.h>
#include <PellandrineCore/store/ShownText.h>
#include <PellandrineCore/tools/StrictUtf8.h>

#include <QtCore/QFile>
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
};

constexpr std::chrono::milliseconds kQuickNoteWriteGrace{2000};

QuickNoteRead quickNoteRead(const QString& path, const QDateTime& now)
{
    QuickNoteRead read;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return read;
    // Bounded and regular only: a FIFO in the note's place would hold the writer (and with it every
    // save) for ever, and a link to an endless device would fill the memory.
    const pellandrine::StoreResult<QByteArray> bytes = pellandrine::readRegularFile(path, QuickNote::kMaxFileBytes);
    QString why;
    if (!bytes) {
        why = bytes.error().describe();
    } else if (auto text = pellandrine::StrictUtf8::decode(bytes.value())) {
        read.text = std::move(*text);
        return read;
    } else {
        why = QStringLiteral("not UTF-8 text");
    }
    // The next keystroke would replace it: kept aside first.
    pellandrine::setAsideUnreadable(path, why, now, [&read](const QString& what, const QString& error) {
        read.log.append({what, error});
    });
    return read;
}

std::optional<QString> quickNoteWrite(const QString& path, const QString& text)
{
    if (auto error = pellandrine::makeFolder(QFileInfo(path).absolutePath()))
        return error->describe();
    if (auto error = pellandrine::writeFileAtomically(path, text.toUtf8()))
        return error->describe();
    return std::nullopt;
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
    BackgroundWork::run(this, m_writer.get(), [path = m_path, now = m_clock.now()] { return quickNoteRead(path, now); },
                        [this](const QuickNoteRead& read) {
                            for (const auto& [what, error] : read.log)
                                m_log.write(what, error);
                            loaded(read.text);
                        });
}

QuickNote::~QuickNote()
{
    // Quitting within half a second of the last keystroke: what was typed is written before the
    // writer is let go.
    auto error = std::make_shared<std::optional<QString>>();
    if (m_savePending && m_hasLoaded)
        m_writer->start([path = m_path, text = m_text, error] { *error = quickNoteWrite(path, text); });
    BackgroundWork::finish(m_writer, kQuickNoteWriteGrace);
    // Read only when the writer ended in time; else the write still owns it.
    if (m_writer && *error)
        m_log.write(QStringLiteral("cannot save the quick note"), **error);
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
    BackgroundWork::run(this, m_writer.get(), [path = m_path, text = m_text] { return quickNoteWrite(path, text); },
                        [this](const std::optional<QString>& error) {
                            if (error) {
                                // Said where the user types, and tried again until the folder
                                // takes it; the text stays as typed.
                                m_log.saveFailed(m_path, QStringLiteral("cannot save the quick note"), *error, this,
                                                 [this] {
                                                     if (!m_savePending)
                                                         write();
                                                 });
                                setSaveFailure(error->mid(error->lastIndexOf(QStringLiteral(": ")) + 2));
                            } else {
                                m_log.saved(m_path);
                                setSaveFailure({});
                            }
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

void QuickNote::waitForWrites()
{
    m_writer->waitForDone();
}

std::optional<QString> QuickNote::firstLine() const
{
    const qsizetype size = m_text.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = m_text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = size;
        qsizetype visible = start;
        while (visible < end && (m_text[visible] == QLatin1Char(' ') || m_text[visible] == QLatin1Char('\t')))
            ++visible;
        if (visible < end) {
            // The tile shows one line: laying out megabytes of it would stall the bar for seconds.
            return pellandrine::ShownText::cut(
                m_text.mid(start, std::min(end - start, pellandrine::ShownText::kMaxLength + 1)));
        }
        start = end + 1;
    }
    return std::nullopt;
}

QVariant QuickNote::firstLineValue() const
{
    const auto line = firstLine();
    return line ? QVariant(*line) : QVariant();
}

} // namespace quorvelle
