/*
 * Plays a clipboard whose content, owner and answering behaviour a test sets through public
 * fields. content() and selectionContent() hand out a snapshot with its own copies of those
 * settings, so a worker thread can read it while the test changes the fake; only the atomic
 * request counter is shared. Writes and played copies replace `offered` and raise `count` by one,
 * which is how a caller comparing changeCount() notices them.
 */
#include "FakePasteboard.h"

#include <PellandrineCore/clipboard/FileURIList.h>

#include <thread>
#include <utility>

namespace testing_support {

namespace {

// What the fake offered when the content was asked for; read on the capture's worker thread.
class FakePasteboardContent final : public quorvelle::PasteboardContent {
public:
    FakePasteboardContent(const FakePasteboard& pasteboard, QMap<QString, QByteArray> content)
        : m_content(std::move(content))
        , m_unanswered(pasteboard.unanswered)
        , m_unansweredTypes(pasteboard.unansweredTypes)
        , m_tooLargeTypes(pasteboard.tooLargeTypes)
        , m_owner(pasteboard.owner)
        , m_delay(pasteboard.answerDelay)
        , m_reads(pasteboard.reads)
    {
    }

    std::optional<QStringList> types() override
    {
        // Counted before the delay and the failure check, so requests that get no answer count
        // too.
        ++*m_reads;
        std::this_thread::sleep_for(m_delay);
        if (m_unanswered) {
            m_failure = Failure::silent;
            return std::nullopt;
        }
        // Types set to fail are still listed here when offered; they fail only when their data is
        // read.
        return m_content.keys();
    }

    std::optional<QByteArray> data(const QString& type) override
    {
        ++*m_reads;
        std::this_thread::sleep_for(m_delay);
        // Silence is tested before size, so a type in both lists fails as silent.
        if (m_unanswered || m_unansweredTypes.contains(type)) {
            m_failure = Failure::silent;
            return std::nullopt;
        }
        if (m_tooLargeTypes.contains(type)) {
            m_failure = Failure::tooLarge;
            return std::nullopt;
        }
        // A type that is not offered gives nullopt without setting a failure, which lets failure()
        // tell absence from a failed read. An earlier failure is not reset.
        if (!m_content.contains(type))
            return std::nullopt;
        return m_content.value(type);
    }

    Failure failure() const override { return m_failure; }
    QString owner() const override { return m_failure != Failure::none ? m_owner : QString(); }

private:
    QMap<QString, QByteArray> m_content;
    bool m_unanswered;
    QStringList m_unansweredTypes;
    QStringList m_tooLargeTypes;
    QString m_owner;
    std::chrono::milliseconds m_delay;
    std::shared_ptr<std::atomic<int>> m_reads;
    Failure m_failure = Failure::none;
};

} // namespace

qint64 FakePasteboard::changeCount() const
{
    ++changeCountReads;
    return count;
}

std::optional<QString> FakePasteboard::frontmostApplication() const
{
    return frontmost;
}

std::unique_ptr<quorvelle::PasteboardContent> FakePasteboard::content(std::chrono::milliseconds)
{
    // The idle limit is ignored; a test plays a time-out with `unanswered` instead.
    return std::make_unique<FakePasteboardContent>(*this, offered);
}

std::unique_ptr<quorvelle::PasteboardContent> FakePasteboard::selectionContent(std::chrono::milliseconds)
{
    // Null means there is no selection at all; an empty `selection` with `hasSelection` set still
    // yields an object, one with no types.
    if (!hasSelection)
        return nullptr;
    return std::make_unique<FakePasteboardContent>(*this, selection);
}

void FakePasteboard::clear()
{
    offered.clear();
    ++count;
}

void FakePasteboard::writeText(const QString& text)
{
    offered = {{QStringLiteral("text/plain;charset=utf-8"), text.toUtf8()}};
    ++count;
}

void FakePasteboard::writeMarkedText(const QString& text, const QMap<QString, QByteArray>& markers)
{
    offered = markers;
    // Inserted after the markers, so the text wins if a marker uses the same type.
    offered.insert(QStringLiteral("text/plain;charset=utf-8"), text.toUtf8());
    ++count;
}

void FakePasteboard::writeImage(const QByteArray& png)
{
    offered = {{QStringLiteral("image/png"), png}};
    ++count;
}

void FakePasteboard::writeFiles(const QStringList& paths)
{
    // Both formats go in as one change, so the counter moves once for the whole write.
    offered = {{QStringLiteral("text/uri-list"), pellandrine::FileURIList::uriList(paths)},
               {QStringLiteral("x-special/gnome-copied-files"), pellandrine::FileURIList::gnomeCopiedFiles(paths)}};
    ++count;
}

void FakePasteboard::copy(QMap<QString, QByteArray> types, std::optional<QString> app)
{
    offered = std::move(types);
    // Replaced on each copy, so leaving out `app` clears the application set before.
    frontmost = std::move(app);
    ++count;
}

void FakePasteboard::copyText(const QString& text, std::optional<QString> app)
{
    copy({{QStringLiteral("text/plain;charset=utf-8"), text.toUtf8()}}, std::move(app));
}

} // namespace testing_support
