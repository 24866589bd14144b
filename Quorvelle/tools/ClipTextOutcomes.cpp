/*
 * Answers what a tool makes of a clip text from a list of earlier outcomes, and works out what the
 * list lacks. A short clip is computed within the call; for a longer one the call returns nothing,
 * a pool job does the work, and after `finished` the same question finds the kept outcome. A
 * pending list keeps a repeated question from starting the same job twice. Both paths end in keep,
 * which trims the list, and both use the static compute, which touches no member and so can run on
 * a worker.
 */
#include "ClipTextOutcomes.h"

#include "ToolTileFigures.h"
#include "platform/BackgroundWork.h"
#include "time/UserLocale.h"

#include <PellandrineCore/system/CountText.h>
#include <PellandrineCore/tools/ColorValue.h>
#include <PellandrineCore/tools/TextStats.h>
#include <PellandrineCore/tools/TextTool.h>

#include <QtCore/QLocale>
#include <QtCore/QThreadPool>

#include <algorithm>

namespace quorvelle {

namespace {

// Work on a 20 MB clip can take seconds with the sanitizers; quitting waits that long at most.
constexpr std::chrono::milliseconds kClipTextOutcomesQuitGrace{10'000};

// The same clip: the same shared text is found without reading it, an equal copy by comparing.
bool clipTextOutcomesSameClip(const QString& a, const QString& b)
{
    // Texts of different length are told apart without reading a character. Copies of a QString
    // share their data until one is changed, so the pointer test below settles that case; only
    // equally long texts in separate buffers are compared in full.
    if (a.size() != b.size())
        return false;
    return a.constData() == b.constData() || a == b;
}

} // namespace

ClipTextOutcomes::ClipTextOutcomes(QObject* parent)
    : QObject(parent)
    , m_pool(std::make_unique<QThreadPool>())
{
    // At most two long clips' outcomes are worked out at a time; further jobs queue in the pool.
    m_pool->setMaxThreadCount(2);
}

ClipTextOutcomes::~ClipTextOutcomes()
{
    BackgroundWork::finish(m_pool, kClipTextOutcomesQuitGrace);
}

bool ClipTextOutcomes::waitForWorkers(std::chrono::milliseconds timeout)
{
    return m_pool->waitForDone(int(timeout.count()));
}

std::optional<ClipTextOutcomes::Outcome> ClipTextOutcomes::outcome(const QString& clip, const QString& tool, int mode)
{
    // Runs from the most recently used entry back. Mode and tool are tested before the clip, since
    // comparing clips can mean reading both in full.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        const Entry& entry = m_entries.at(i);
        if (entry.mode == mode && entry.tool == tool && clipTextOutcomesSameClip(entry.clip, clip)) {
            // Used again: the last to go.
            m_entries.move(i, m_entries.size() - 1);
            // Read from the end, not through `entry`: the move shifted the list, so that reference
            // may now name a neighbour.
            return m_entries.last().outcome;
        }
    }
    // The limit itself is still short: 262,144 characters are worked out here, 262,145 go to a
    // worker.
    if (clip.size() <= kWorkerThreshold) {
        Outcome outcome = compute(tool, mode, clip, UserLocale::numbers());
        ++m_computations;
        keep({clip, tool, mode, outcome});
        return outcome;
    }
    for (const Pending& pending : std::as_const(m_pending)) {
        if (pending.mode == mode && pending.tool == tool && clipTextOutcomesSameClip(pending.clip, clip))
            return std::nullopt;
    }
    // Noted before the job starts, so a repeated call finds it above and the job's ending has
    // something to remove.
    m_pending.append({clip, tool, mode});
    // The job holds its own copies of the strings and of the locale, which is read here on the
    // calling thread and not on the worker.
    BackgroundWork::run(
        this, m_pool.get(), [clip, tool, mode, locale = UserLocale::numbers()] { return compute(tool, mode, clip, locale); },
        [this, clip, tool, mode](const Outcome& outcome) {
            ++m_computations;
            m_pending.removeIf([&](const Pending& pending) {
                return pending.mode == mode && pending.tool == tool && clipTextOutcomesSameClip(pending.clip, clip);
            });
            keep({clip, tool, mode, outcome});
            // Emitted last: a slot that calls outcome() at once finds the entry in the list and no
            // longer pending.
            emit finished();
        });
    return std::nullopt;
}

void ClipTextOutcomes::keep(Entry entry)
{
    m_entries.append(std::move(entry));
    // Counts only the results' characters; the clips and figures held by the entries are not part
    // of this limit.
    qsizetype characters = 0;
    for (const Entry& kept : std::as_const(m_entries))
        characters += kept.outcome.result ? kept.outcome.result->size() : 0;
    // The outcomes of the newest clip all stay, however large: the tiles on show hold the same
    // results anyway, and a redraw must find every one of them. Older clips' go, oldest first.
    const QString newest = m_entries.last().clip;
    // With 18 outcomes of an older clip and 6 of the newest, a seventh of the newest makes 25, one
    // over the limit, and the older clip's least recently used outcome goes.
    while (m_entries.size() > kKeptOutcomes || characters > kKeptCharacters) {
        const auto oldest = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& kept) {
            return !clipTextOutcomesSameClip(kept.clip, newest);
        });
        // Only the newest clip's outcomes are left, so the loop ends even above a limit; there is
        // nothing to erase at end().
        if (oldest == m_entries.end())
            break;
        // Subtracted before the erase, which destroys the entry whose size is needed.
        characters -= oldest->outcome.result ? oldest->outcome.result->size() : 0;
        m_entries.erase(oldest);
    }
}

ClipTextOutcomes::Outcome ClipTextOutcomes::compute(const QString& tool, int mode, const QString& clip,
                                                    const QLocale& locale)
{
    if (const auto textTool = pellandrine::TextTools::fromRawValue(tool)) {
        pellandrine::TextToolOutcome outcome = pellandrine::TextTools::apply(*textTool, clip, mode);
        // The figures are built while the outcome still has its result; the return below moves it
        // out.
        const QVariantMap figures{{QStringLiteral("note"), outcome.note},
                                  {QStringLiteral("hasResult"), outcome.result.has_value()},
                                  {QStringLiteral("preview"),
                                   outcome.result ? ToolTileFigures::snippetLine(
                                                        outcome.result->first(ToolTileFigures::kSnippetCharacters + 1))
                                                  : QString()}};
        return {figures, std::move(outcome.result)};
    }
    if (tool == u"counter") {
        const pellandrine::TextStats stats(clip);
        const QVariantMap figures{{QStringLiteral("characters"), locale.toString(stats.characters)},
                                  {QStringLiteral("words"), locale.toString(stats.words)},
                                  {QStringLiteral("lines"), locale.toString(stats.lines)}};
        // The copied counts are plain decimal, whatever the locale groups on screen.
        const QLocale plain = QLocale::c();
        return {figures, pellandrine::countText(stats.characters, u"character", u"characters", plain) + QStringLiteral(", ")
                             + pellandrine::countText(stats.words, u"word", u"words", plain) + QStringLiteral(", ")
                             + pellandrine::countText(stats.lines, u"line", u"lines", plain)};
    }
    if (tool == u"color") {
        const auto color = pellandrine::ColorValue::parse(clip);
        // Text that is no colour gives a single figure and no result, so there is nothing to copy.
        if (!color)
            return {{{QStringLiteral("hasColor"), false}}, std::nullopt};
        // An out-of-range mode takes the nearest form: -1 gives hex, 7 gives HSL. The list keeps
        // the mode as asked, so 2 and 7 are separate entries with equal content.
        const int effective = std::clamp(mode, 0, 2);
        const QString text = effective == 0 ? color->hexText() : effective == 1 ? color->rgbText() : color->hslText();
        const QVariantMap figures{{QStringLiteral("hasColor"), true},
                                  {QStringLiteral("red"), color->red},
                                  {QStringLiteral("green"), color->green},
                                  {QStringLiteral("blue"), color->blue},
                                  {QStringLiteral("text"), text}};
        return {figures, text};
    }
    // An outcome all the same, only empty: outcome() keeps it and returns a value, not the nothing
    // that means a worker is busy.
    return {};
}

} // namespace quorvelle
