#include "dock/kit/PlainTextEditor.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QAccessible>
#include <QtGui/QClipboard>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethod>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace quorvelle {

namespace {

// Keystrokes this small may join the one before into one step of the history.
constexpr qsizetype kTypedUnits = 8;
// How far around the caret a character or a word is looked for: one as the user sees it is seldom
// longer, and one that is (a letter under hundreds of accents) is crossed a code point at a time.
constexpr qsizetype kCharacterWindow = 256;
constexpr qsizetype kWordWindow = 1024;
// Runs that keep their layout; past this, those far from the screen let theirs go.
constexpr qsizetype kKeptLayouts = 600;
constexpr qsizetype kLayoutsNearScreen = 150;
// A text loaded longer than this gets a block for its first change made in the background, with
// room to grow by kSpareRoom.
constexpr qsizetype kSpareFrom = 64 * 1024;
constexpr qsizetype kSpareRoom = 64 * 1024;
// The time a frame spends laying out and drawing runs before it leaves the rest to the next.
constexpr std::chrono::milliseconds kFrameBudget{4};
// What the surrounding text an input method is given holds at most, each side of the caret.
constexpr qsizetype kSurroundingUnits = 1024;

bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// A regional indicator (half of a flag, U+1F1E6 to U+1F1FF) starts at `at`.
bool isRegionalIndicator(QStringView text, qsizetype at)
{
    return at + 1 < text.size() && text.at(at) == QChar(0xD83C) && text.at(at + 1).unicode() >= 0xDDE6
        && text.at(at + 1).unicode() <= 0xDDFF;
}

bool endsRegionalIndicator(QStringView text, qsizetype at)
{
    return at >= 2 && isRegionalIndicator(text, at - 2);
}

// Where a look for characters around `position` may start: never inside a code point, and before a
// run of flags, which pair from the run's start; `floor` is a place known to start a character (a
// run's start), where the look back for the flags' start ends: 8,000 flags in a row are otherwise
// counted back at every look.
qsizetype windowStart(QStringView text, qsizetype position, qsizetype reach, qsizetype floor)
{
    qsizetype from = std::max<qsizetype>(0, position - reach);
    if (from > 0 && text.at(from).isLowSurrogate())
        --from;
    if (from <= floor)
        return std::max<qsizetype>(0, floor);
    while (from > floor && endsRegionalIndicator(text, from))
        from -= 2;
    return std::max(from, floor);
}

qsizetype windowEnd(QStringView text, qsizetype position, qsizetype reach)
{
    qsizetype to = std::min(text.size(), position + reach);
    if (to < text.size() && text.at(to).isLowSurrogate())
        ++to;
    return to;
}

// `at`, or where the flag it falls in ends (`forward`) or starts. Qt's grapheme finder breaks a flag
// that follows an emoji between its halves; two regional indicators pair from the first of a row,
// counted back no further than `floor`, a place known to start a character.
qsizetype keepFlagWhole(QStringView text, qsizetype at, qsizetype floor, bool forward)
{
    if (!endsRegionalIndicator(text, at) || !isRegionalIndicator(text, at))
        return at;
    qsizetype before = 0;
    for (qsizetype i = at; i - 2 >= floor && endsRegionalIndicator(text, i); i -= 2)
        ++before;
    if (before % 2 == 0)
        return at;
    return forward ? at + 2 : at - 2;
}

// The last place after `floor` and at or before `end` where a character as the user sees it ends.
qsizetype characterEndBefore(QStringView text, qsizetype floor, qsizetype end)
{
    const qsizetype from = windowStart(text, end, kCharacterWindow, floor);
    const qsizetype to = windowEnd(text, end, 16);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data() + from, to - from);
    finder.setPosition(end - from);
    if (finder.isAtBoundary() && keepFlagWhole(text, end, floor, false) == end)
        return end;
    if (finder.toPreviousBoundary() > 0 && from + finder.position() > floor)
        return std::max(floor, keepFlagWhole(text, from + finder.position(), floor, false));
    // Never half a code point.
    return text.at(end - 1).isHighSurrogate() && end - 1 > floor ? end - 1 : end;
}

// How far a run of a line that starts at `start` and ends at `lineEnd` may reach.
qsizetype runReach(QStringView text, qsizetype start, qsizetype lineEnd)
{
    // Too short to hold more flags than a run may: most lines of most notes.
    if (lineEnd - start <= 4 * PlainTextEditor::kRunFlags)
        return lineEnd;
    const qsizetype most = std::min(lineEnd, start + PlainTextEditor::kRunUnits);
    qsizetype at = start;
    int indicators = 0;
    while (at < most) {
        if (isRegionalIndicator(text, at)) {
            if (++indicators > 2 * PlainTextEditor::kRunFlags)
                break;
            at += 2;
        } else {
            ++at;
        }
    }
    return at >= lineEnd ? lineEnd : std::min(at, most);
}

// Where the run of a line that starts at `start` and ends at `lineEnd` ends.
qsizetype runEnd(QStringView text, qsizetype start, qsizetype lineEnd)
{
    const qsizetype at = runReach(text, start, lineEnd);
    if (at >= lineEnd)
        return lineEnd;
    // After a space in the run's second half, where the line would have wrapped anyway.
    for (qsizetype i = at; i > start + (at - start) / 2; --i)
        if (text.at(i - 1) == u' ' || text.at(i - 1) == u'\t')
            return i;
    return characterEndBefore(text, start, at);
}

} // namespace

PlainTextEditor::PlainTextEditor(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setFlag(ItemAcceptsInputMethod);
    setActiveFocusOnTab(true);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::MiddleButton);
    setCursor(Qt::IBeamCursor);
    m_runs = runsOf(m_text, 0, 0);
    connect(&m_runsBefore, &QFutureWatcherBase::finished, this, [this] {
        // A result for a text loaded since, or made here meanwhile, is no longer wanted.
        QFuture<std::vector<Run>> made = m_runsBefore.future();
        if (m_runsFrom > 0 && made.isValid() && made.isResultReadyAt(0))
            takeRunsBefore(made.takeResult());
    });
    connect(&m_spareMade, &QFutureWatcherBase::finished, this, [this] {
        QFuture<QString> made = m_spareMade.future();
        if (made.isValid() && made.isResultReadyAt(0)) {
            QString block = made.takeResult();
            if (block.capacity() > m_spare.capacity())
                m_spare = std::move(block);
        }
    });
}

PlainTextEditor::~PlainTextEditor() = default;

void PlainTextEditor::load(const QString& text)
{
    m_undo.clear();
    m_redo.clear();
    m_historyUnits = 0;
    m_joinable = false;
    const QString was = std::exchange(m_text, text);
    // Only the runs of the last screens are made here: the text opens on its end.
    m_runsFrom = tailStart();
    m_runs = runsOf(m_text, m_runsFrom, m_text.size());
    m_lines = runCount();
    // Guessed from the lines of the runs made, until the runs before are there to count.
    m_linesBefore = m_runsFrom * runCount() / std::max<qsizetype>(1, m_text.size() - m_runsFrom);
    if (m_runsFrom > 0) {
        const QString made = m_text;
        const qsizetype from = m_runsFrom;
        const qsizetype room = runCount() + 64;
        m_runsBefore.setFuture(QtConcurrent::run([made, from, room] { return runsOf(made, 0, from, room); }));
    } else {
        m_runsBefore.setFuture(QFuture<std::vector<Run>>());
    }
    // The first change writes the text into a block of its own (the note holds this one): made and
    // touched here in the background, or the first key waits while a fresh block of megabytes is
    // mapped in page by page.
    if (m_text.size() > kSpareFrom && m_spare.capacity() < m_text.size() + kSpareRoom) {
        const qsizetype room = m_text.size() + kSpareRoom;
        m_spareMade.setFuture(QtConcurrent::run([room] {
            QString block(room, u' ');
            // Emptied, keeping its block.
            block.resize(0);
            return block;
        }));
    }
    m_layouts = 0;
    m_top = {};
    m_column = -1;
    m_cursor = m_anchor = m_text.size();
    showCursor();
    emit contentsChange(0, was, int(m_text.size()));
    changed();
    emit cursorPositionChanged();
    emit selectionChanged();
}

void PlainTextEditor::setText(const QString& text)
{
    if (text == m_text)
        return;
    completeRuns();
    const qsizetype most = std::min(text.size(), m_text.size());
    qsizetype same = 0;
    while (same < most && text.at(same) == m_text.at(same))
        ++same;
    qsizetype sameAtEnd = 0;
    while (sameAtEnd < most - same && text.at(text.size() - 1 - sameAtEnd) == m_text.at(m_text.size() - 1 - sameAtEnd))
        ++sameAtEnd;
    // The caret stays where it was in what did not change.
    const qsizetype end = m_text.size() - sameAtEnd;
    const qsizetype grown = text.size() - m_text.size();
    const auto kept = [&](qsizetype position) { return position <= same ? position : std::max(same, position + grown); };
    const qsizetype cursor = m_cursor >= end ? m_cursor + grown : kept(m_cursor);
    const qsizetype anchor = m_anchor >= end ? m_anchor + grown : kept(m_anchor);
    edit(same, end, text.sliced(same, text.size() - sameAtEnd - same), false, false);
    setCursorAndAnchor(cursor, anchor);
}

void PlainTextEditor::loadTextOf(QObject* holder)
{
    if (holder)
        load(holder->property("text").toString());
}

void PlainTextEditor::setTextOf(QObject* holder)
{
    if (holder)
        setText(holder->property("text").toString());
}

void PlainTextEditor::writeTextTo(QObject* holder) const
{
    if (holder)
        holder->setProperty("text", m_text);
}

QString PlainTextEditor::withOwnLineEnds(const QString& text) const
{
    QString own = QStringLiteral("\n");
    const qsizetype end = std::find_if(m_text.cbegin(), m_text.cend(), isLineEnd) - m_text.cbegin();
    if (end < m_text.size() && m_text.at(end) == u'\r')
        own = end + 1 < m_text.size() && m_text.at(end + 1) == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    if (!text.contains(u'\r') && own == QLatin1String("\n"))
        return text;
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(u'\r', u'\n');
    if (own != QLatin1String("\n"))
        lines.replace(QLatin1String("\n"), own);
    return lines;
}

void PlainTextEditor::setCursorPosition(int position)
{
    completeRuns();
    const qsizetype at = std::clamp<qsizetype>(position, 0, m_text.size());
    setCursorAndAnchor(at, at);
    showCursor();
}

QString PlainTextEditor::selectedText() const
{
    return m_text.sliced(selectionStart(), selectionEnd() - selectionStart());
}

void PlainTextEditor::setFont(const QFont& font)
{
    if (m_font == font)
        return;
    m_font = font;
    dropLayouts();
    emit fontChanged();
    emit cursorRectangleChanged();
    update();
}

void PlainTextEditor::setColor(const QColor& color)
{
    setColorOf(m_color, color);
}

void PlainTextEditor::setSelectionColor(const QColor& color)
{
    setColorOf(m_selectionColor, color);
}

void PlainTextEditor::setSelectedTextColor(const QColor& color)
{
    setColorOf(m_selectedTextColor, color);
}

void PlainTextEditor::setColorOf(QColor& member, const QColor& color)
{
    if (member == color)
        return;
    member = color;
    // The runs' pictures are drawn in the old colours.
    for (Run& run : m_runs)
        if (run.shown)
            run.shown->picture = QImage();
    emit colorsChanged();
    update();
}

void PlainTextEditor::setPadding(qreal padding)
{
    if (qFuzzyCompare(m_padding, padding))
        return;
    m_padding = padding;
    dropLayouts();
    emit paddingChanged();
    emit cursorRectangleChanged();
    update();
}

qreal PlainTextEditor::lineHeight() const
{
    return std::ceil(QFontMetricsF(m_font).lineSpacing());
}

qreal PlainTextEditor::textWidth() const
{
    return std::max<qreal>(1, width() - 2 * m_padding);
}

qsizetype PlainTextEditor::visibleLines() const
{
    return std::max<qsizetype>(1, qsizetype((height() - 2 * m_padding) / lineHeight()));
}

// Runs -----------------------------------------------------------------------------------------

std::vector<PlainTextEditor::Run> PlainTextEditor::runsOf(QStringView text, qsizetype from, qsizetype to, qsizetype more)
{
    std::vector<Run> runs;
    // A run a line at least: counted first, the list is made once, not grown tens of times.
    runs.reserve(size_t(text.sliced(from, to - from).count(u'\n') + text.sliced(from, to - from).count(u'\r') + 1 + more));
    qsizetype at = from;
    for (;;) {
        qsizetype end = at;
        while (end < to && !isLineEnd(text.at(end)))
            ++end;
        qsizetype start = at;
        do {
            const qsizetype runTo = runEnd(text, start, end);
            Run run;
            run.start = start;
            run.end = runTo;
            runs.push_back(std::move(run));
            start = runTo;
        } while (start < end);
        if (end >= to)
            break;
        at = end + (text.at(end) == u'\r' && end + 1 < text.size() && text.at(end + 1) == u'\n' ? 2 : 1);
        // The last line of the text, empty after its line end, is a line too.
        if (at >= to && to < text.size())
            break;
    }
    return runs;
}

qsizetype PlainTextEditor::tailStart() const
{
    const QStringView text(m_text);
    const qsizetype least = std::max<qsizetype>(0, text.size() - kTailUnits);
    qsizetype lines = 0;
    for (qsizetype at = text.size(); at > least; --at) {
        const QChar c = text.at(at - 1);
        // A CR LF is one line end, counted at its CR.
        if (c == u'\r' || (c == u'\n' && (at < 2 || text.at(at - 2) != u'\r')))
            if (++lines > kTailLines)
                return at + (c == u'\r' && at < text.size() && text.at(at) == u'\n' ? 1 : 0);
    }
    if (least == 0)
        return 0;
    // Far enough back: where the next line starts (past the LF of a CR LF), or, in a long line,
    // where a character starts (a flag's first half counted from its row's start).
    for (qsizetype at = least; at < text.size(); ++at)
        if (isLineEnd(text.at(at - 1)) && !(text.at(at - 1) == u'\r' && text.at(at) == u'\n'))
            return at;
    return characterEndBefore(text, 0, least);
}

void PlainTextEditor::completeRuns()
{
    if (m_runsFrom == 0)
        return;
    QFuture<std::vector<Run>> made = m_runsBefore.future();
    // Not waited for: it may not even have started.
    std::vector<Run> before = made.isValid() && made.isResultReadyAt(0) ? made.takeResult() : runsOf(m_text, 0, m_runsFrom);
    m_runsBefore.setFuture(QFuture<std::vector<Run>>());
    takeRunsBefore(std::move(before));
}

void PlainTextEditor::takeRunsBefore(std::vector<Run> before)
{
    const qsizetype added = qsizetype(before.size());
    // Those before are the many: the few made first go after them.
    before.insert(before.end(), std::make_move_iterator(m_runs.begin()), std::make_move_iterator(m_runs.end()));
    m_runs = std::move(before);
    m_runsFrom = 0;
    m_linesBefore = 0;
    m_lines += added;
    m_top.run += added;
    m_paintedFrom += added;
    m_paintedTo += added;
    emit scrolled();
}

qsizetype PlainTextEditor::runAt(qsizetype position) const
{
    const auto after = std::upper_bound(m_runs.cbegin(), m_runs.cend(), position,
                                        [](qsizetype at, const Run& run) { return at < run.start; });
    return std::max<qsizetype>(0, qsizetype(after - m_runs.cbegin()) - 1);
}

void PlainTextEditor::rebuildRuns(qsizetype at, qsizetype removed, qsizetype inserted)
{
    const QStringView text(m_text);
    const qsizetype grown = inserted - removed;
    const qsizetype runs = runCount();
    // From the run before the change: a CR there may pair with an LF put in, a letter with an
    // accent. The runs before it end where they ended.
    const qsizetype first = runAt(std::max<qsizetype>(0, at - 1));
    // The old runs from `after` on start in text the change left alone.
    qsizetype after = first;
    while (after < runs && m_runs[after].start < at + removed)
        ++after;
    std::vector<Run> made;
    qsizetype start = m_runs[first].start;
    qsizetype lineEnd = -1;
    bool resynced = false;
    for (;;) {
        while (after < runs && m_runs[after].start + grown < start)
            ++after;
        // Past the change, where an old run starts: from here on the runs are as they were.
        resynced = start >= at + inserted && after < runs && m_runs[after].start + grown == start;
        if (resynced)
            break;
        if (lineEnd < start) {
            lineEnd = start;
            while (lineEnd < text.size() && !isLineEnd(text.at(lineEnd)))
                ++lineEnd;
        }
        qsizetype end = runEnd(text, start, lineEnd);
        if (end < lineEnd) {
            // Cut short of its line's end: it ends where an old run starts, the farthest it can
            // reach, so that the runs after it keep their layouts (an edit in a line of a megabyte
            // lays out its own run, not the line).
            const qsizetype reach = runReach(text, start, lineEnd);
            for (qsizetype old = after; old < runs && m_runs[old].start + grown <= reach; ++old) {
                const qsizetype joint = m_runs[old].start + grown;
                if (joint > start && joint >= at + inserted && joint < lineEnd
                    && characterEndBefore(text, start, joint) == joint)
                    end = joint;
            }
        }
        Run run;
        run.start = start;
        run.end = end;
        made.push_back(std::move(run));
        if (end < lineEnd) {
            start = end;
            continue;
        }
        if (lineEnd >= text.size())
            break;
        start = lineEnd + (text.at(lineEnd) == u'\r' && lineEnd + 1 < text.size() && text.at(lineEnd + 1) == u'\n' ? 2 : 1);
    }
    const qsizetype last = (resynced ? after : runs) - 1;
    const qsizetype topStart = m_runs[std::min(m_top.run, runs - 1)].start;
    const bool topInSpan = m_top.run >= first && m_top.run <= last;
    for (qsizetype i = last + 1; i < runs; ++i) {
        m_runs[i].start += grown;
        m_runs[i].end += grown;
    }
    for (qsizetype i = first; i <= last; ++i)
        m_lines -= m_runs[i].lines;
    m_lines += qsizetype(made.size());
    const qsizetype kept = std::min<qsizetype>(last - first + 1, qsizetype(made.size()));
    std::move(made.begin(), made.begin() + kept, m_runs.begin() + first);
    if (qsizetype(made.size()) > kept)
        m_runs.insert(m_runs.begin() + first + kept, std::make_move_iterator(made.begin() + kept),
                      std::make_move_iterator(made.end()));
    else if (last - first + 1 > kept)
        m_runs.erase(m_runs.begin() + first + kept, m_runs.begin() + last + 1);
    const qsizetype added = qsizetype(made.size()) - (last - first + 1);
    if (topInSpan)
        m_top = {runAt(std::min(topStart, m_text.size())), 0};
    else if (m_top.run > last)
        m_top.run += added;
}

QTextLayout* PlainTextEditor::layoutOf(qsizetype index)
{
    if (m_runs[index].shown)
        return m_runs[index].shown->layout.get();
    if (++m_layouts > kKeptLayouts) {
        m_layouts = 0;
        for (qsizetype i = 0; i < runCount(); ++i) {
            if (m_runs[i].shown && std::abs(i - m_top.run) > kLayoutsNearScreen)
                m_runs[i].shown.reset();
            else if (m_runs[i].shown)
                ++m_layouts;
        }
    }
    Run& run = m_runs[index];
    auto layout = std::make_unique<QTextLayout>(m_text.sliced(run.start, run.end - run.start), m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(8 * QFontMetricsF(m_font).horizontalAdvance(QLatin1Char(' ')));
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    if (!m_preedit.isEmpty() && m_cursor >= run.start && m_cursor <= run.end && runAt(m_cursor) == index) {
        layout->setPreeditArea(int(m_cursor - run.start), m_preedit);
        QTextLayout::FormatRange underline;
        underline.start = int(m_cursor - run.start);
        underline.length = int(m_preedit.size());
        underline.format.setFontUnderline(true);
        layout->setFormats({underline});
    }
    const qreal height = lineHeight();
    int lines = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(textWidth());
        line.setPosition(QPointF(0, lines * height));
        ++lines;
    }
    layout->endLayout();
    setRunLines(run, std::max(1, lines));
    run.shown = std::make_unique<Shown>();
    run.shown->layout = std::move(layout);
    return run.shown->layout.get();
}

void PlainTextEditor::setRunLines(Run& run, int lines)
{
    m_lines += lines - run.lines;
    run.lines = lines;
}

void PlainTextEditor::dropLayouts()
{
    for (Run& run : m_runs) {
        run.shown.reset();
        run.lines = 1;
    }
    m_lines = runCount();
    m_layouts = 0;
    m_top.line = 0;
}

PlainTextEditor::Place PlainTextEditor::placeOf(qsizetype position)
{
    const qsizetype index = runAt(position);
    const Run& run = m_runs.at(index);
    QTextLayout* layout = layoutOf(index);
    int inRun = int(std::clamp(position - run.start, qsizetype(0), run.end - run.start));
    if (!m_preedit.isEmpty() && position == m_cursor)
        inRun += m_preeditCursor;
    const QTextLine line = layout->lineForTextPosition(inRun);
    return {index, line.isValid() ? line.lineNumber() : m_runs.at(index).lines - 1};
}

PlainTextEditor::Place PlainTextEditor::moved(Place place, qsizetype lines)
{
    while (lines > 0) {
        layoutOf(place.run);
        const qsizetype rest = m_runs.at(place.run).lines - 1 - place.line;
        if (lines <= rest) {
            place.line += int(lines);
            break;
        }
        if (place.run + 1 >= runCount()) {
            place.line = m_runs.at(place.run).lines - 1;
            break;
        }
        lines -= rest + 1;
        place = {place.run + 1, 0};
    }
    while (lines < 0) {
        if (-lines <= place.line) {
            place.line += int(lines);
            break;
        }
        if (place.run == 0) {
            place.line = 0;
            break;
        }
        lines += place.line + 1;
        --place.run;
        layoutOf(place.run);
        place.line = m_runs.at(place.run).lines - 1;
    }
    return place;
}

// Edits ----------------------------------------------------------------------------------------

void PlainTextEditor::edit(qsizetype start, qsizetype end, const QString& inserted, bool typed, bool byUser)
{
    start = std::clamp<qsizetype>(start, 0, m_text.size());
    end = std::clamp<qsizetype>(end, start, m_text.size());
    if (start == end && inserted.isEmpty())
        return;
    record({start, m_text.sliced(start, end - start), inserted, typed});
    apply(start, end - start, inserted);
    m_column = -1;
    setCursorAndAnchor(start + inserted.size(), start + inserted.size());
    showCursor();
    changed();
    if (byUser)
        emit edited();
}

void PlainTextEditor::apply(qsizetype at, qsizetype length, const QString& inserted)
{
    const QString removed = m_text.sliced(at, length);
    if (m_text.isDetached()) {
        m_text.replace(at, length, inserted);
    } else {
        // The note holds the text as it was: the change is written into the block the text before
        // that held, which everyone has let go of by now, not into a new one. A new block of a
        // megabyte is mapped afresh and faulted in page by page at every key, many times the cost
        // of the copy.
        const qsizetype size = m_text.size() - length + inserted.size();
        QString next = std::exchange(m_spare, m_text);
        if (!next.isDetached() || next.capacity() < size)
            next = QString();
        // Emptied, keeping its block.
        next.resize(0);
        next.reserve(size);
        next.append(QStringView(m_text).first(at)).append(inserted).append(QStringView(m_text).sliced(at + length));
        m_text = std::move(next);
    }
    rebuildRuns(at, length, inserted.size());
    emit contentsChange(int(at), removed, int(inserted.size()));
    tellAccessibility(at, removed, inserted);
}

void PlainTextEditor::changed()
{
    emit textChanged();
    emit scrolled();
    emit cursorRectangleChanged();
    update();
}

void PlainTextEditor::record(Change change)
{
    for (const Change& undone : std::as_const(m_redo))
        m_historyUnits -= undone.removed.size() + undone.inserted.size();
    m_redo.clear();
    m_historyUnits += change.removed.size() + change.inserted.size();
    const bool typed = change.typed && change.removed.size() <= kTypedUnits && change.inserted.size() <= kTypedUnits;
    if (typed && m_joinable && !m_undo.isEmpty() && m_undo.last().typed) {
        Change& last = m_undo.last();
        // Typing on: joined up to the start of the next word.
        if (last.removed.isEmpty() && change.removed.isEmpty() && last.at + last.inserted.size() == change.at
            && !last.inserted.isEmpty() && !(last.inserted.back().isSpace() && !change.inserted.front().isSpace())) {
            last.inserted += change.inserted;
            return;
        }
        if (last.inserted.isEmpty() && change.inserted.isEmpty()) {
            // Backspace on, or Delete on.
            if (change.at + change.removed.size() == last.at) {
                last.at = change.at;
                last.removed.prepend(change.removed);
                return;
            }
            if (change.at == last.at) {
                last.removed += change.removed;
                return;
            }
        }
    }
    change.typed = typed;
    m_undo.append(std::move(change));
    m_joinable = typed;
    while (m_historyUnits > kHistoryUnits && m_undo.size() > 1) {
        const Change oldest = m_undo.takeFirst();
        m_historyUnits -= oldest.removed.size() + oldest.inserted.size();
    }
}

void PlainTextEditor::replace(int start, int end, const QString& inserted)
{
    completeRuns();
    const qsizetype from = std::clamp<qsizetype>(std::min(start, end), 0, m_text.size());
    const qsizetype to = std::clamp<qsizetype>(std::max(start, end), 0, m_text.size());
    m_joinable = false;
    edit(from, to, withOwnLineEnds(inserted), false);
}

void PlainTextEditor::insert(int position, const QString& inserted)
{
    completeRuns();
    m_joinable = false;
    edit(position, position, inserted, false);
}

void PlainTextEditor::remove(int start, int end)
{
    completeRuns();
    const qsizetype from = std::clamp<qsizetype>(std::min(start, end), 0, m_text.size());
    const qsizetype to = std::clamp<qsizetype>(std::max(start, end), 0, m_text.size());
    if (from == to)
        return;
    if (m_redo.isEmpty() && !m_undo.isEmpty()) {
        Change& last = m_undo.last();
        if (from >= last.at && to <= last.at + last.inserted.size()) {
            // What the latest step put in, taken back in part: that step is what stays.
            last.inserted.remove(from - last.at, to - from);
            m_historyUnits -= to - from;
            const bool empty = last.inserted.isEmpty() && last.removed.isEmpty();
            if (empty)
                m_undo.removeLast();
            apply(from, to - from, QString());
            setCursorAndAnchor(from, from);
            showCursor();
            changed();
            emit edited();
            return;
        }
    }
    m_joinable = false;
    edit(from, to, QString(), false);
}

void PlainTextEditor::typeText(const QString& typed)
{
    edit(selectionStart(), selectionEnd(), typed, true);
}

void PlainTextEditor::deleteTo(qsizetype to)
{
    if (selectionStart() != selectionEnd()) {
        m_joinable = false;
        edit(selectionStart(), selectionEnd(), QString(), false);
        return;
    }
    edit(std::min(m_cursor, to), std::max(m_cursor, to), QString(), true);
}

bool PlainTextEditor::undo()
{
    completeRuns();
    if (m_undo.isEmpty())
        return false;
    Change change = m_undo.takeLast();
    m_joinable = false;
    apply(change.at, change.inserted.size(), change.removed);
    setCursorAndAnchor(change.at + change.removed.size(), change.at + change.removed.size());
    m_redo.append(std::move(change));
    m_column = -1;
    showCursor();
    changed();
    emit edited();
    return true;
}

bool PlainTextEditor::redo()
{
    completeRuns();
    if (m_redo.isEmpty())
        return false;
    Change change = m_redo.takeLast();
    m_joinable = false;
    apply(change.at, change.removed.size(), change.inserted);
    setCursorAndAnchor(change.at + change.inserted.size(), change.at + change.inserted.size());
    m_undo.append(std::move(change));
    m_column = -1;
    showCursor();
    changed();
    emit edited();
    return true;
}

void PlainTextEditor::select(int start, int end)
{
    completeRuns();
    setCursorAndAnchor(std::clamp<qsizetype>(end, 0, m_text.size()), std::clamp<qsizetype>(start, 0, m_text.size()));
    showCursor();
}

void PlainTextEditor::selectAll()
{
    setCursorAndAnchor(m_text.size(), 0);
}

void PlainTextEditor::deselect()
{
    setCursorAndAnchor(m_cursor, m_cursor);
}

void PlainTextEditor::copy() const
{
    if (selectionStart() == selectionEnd())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(selectedText());
}

void PlainTextEditor::cut()
{
    if (selectionStart() == selectionEnd())
        return;
    completeRuns();
    copy();
    m_joinable = false;
    edit(selectionStart(), selectionEnd(), QString(), false);
}

void PlainTextEditor::tellAccessibility(qsizetype at, const QString& removed, const QString& inserted)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent event(this, int(at), removed, inserted);
    QAccessible::updateAccessibility(&event);
}

// The caret ------------------------------------------------------------------------------------

void PlainTextEditor::setCursorAndAnchor(qsizetype cursor, qsizetype anchor)
{
    cursor = std::clamp<qsizetype>(cursor, 0, m_text.size());
    anchor = std::clamp<qsizetype>(anchor, 0, m_text.size());
    const bool selection = selectionStart() != std::min(cursor, anchor) || selectionEnd() != std::max(cursor, anchor);
    const bool moved = cursor != m_cursor;
    m_cursor = cursor;
    m_anchor = anchor;
    if (moved) {
        emit cursorPositionChanged();
        if (QAccessible::isActive()) {
            QAccessibleTextCursorEvent event(this, int(m_cursor));
            QAccessible::updateAccessibility(&event);
        }
    }
    if (selection) {
        emit selectionChanged();
        if (QAccessible::isActive()) {
            QAccessibleTextSelectionEvent event(this, selectionStart(), selectionEnd());
            QAccessible::updateAccessibility(&event);
        }
        update();
    }
    if (moved || selection) {
        emit cursorRectangleChanged();
        if (hasActiveFocus())
            QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImCursorPosition | Qt::ImAnchorPosition
                                                   | Qt::ImSurroundingText | Qt::ImCurrentSelection);
    }
}

void PlainTextEditor::moveCursor(qsizetype position, bool select)
{
    setCursorAndAnchor(position, select ? m_anchor : position);
    showCursor();
}

qsizetype PlainTextEditor::boundary(qsizetype position, bool forward, Boundary kind) const
{
    const QStringView text(m_text);
    if (forward ? position >= text.size() : position <= 0)
        return position;
    const qsizetype reach = kind == Boundary::word ? kWordWindow : kCharacterWindow;
    const qsizetype floor = m_runs[runAt(std::max<qsizetype>(0, position - 1))].start;
    const qsizetype from = windowStart(text, position, reach, floor);
    const qsizetype to = windowEnd(text, position, reach);
    QTextBoundaryFinder finder(kind == Boundary::word ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Grapheme,
                               text.data() + from, to - from);
    finder.setPosition(position - from);
    const qsizetype found = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    const qsizetype at = found < 0 ? (forward ? to : from) : from + found;
    return kind == Boundary::character ? std::clamp<qsizetype>(keepFlagWhole(text, at, floor, forward), 0, text.size()) : at;
}

qsizetype PlainTextEditor::wordEdge(qsizetype position, bool forward, bool end) const
{
    const QStringView text(m_text);
    if (forward ? position >= text.size() : position <= 0)
        return position;
    const qsizetype from = windowStart(text, position, kWordWindow, m_runs[runAt(std::max<qsizetype>(0, position - 1))].start);
    const qsizetype to = windowEnd(text, position, kWordWindow);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text.data() + from, to - from);
    finder.setPosition(position - from);
    const auto wanted = end ? QTextBoundaryFinder::EndOfItem : QTextBoundaryFinder::StartOfItem;
    for (;;) {
        const qsizetype found = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
        if (found < 0)
            return forward ? to : from;
        const qsizetype at = from + found;
        if (finder.boundaryReasons() & wanted)
            return at;
        // A word never goes on past the end of its line.
        if (at == 0 || at == text.size() || (forward ? isLineEnd(text.at(at - 1)) : isLineEnd(text.at(at))))
            return at;
    }
}

qsizetype PlainTextEditor::verticalMove(qsizetype lines)
{
    const Place from = placeOf(m_cursor);
    if (m_column < 0)
        m_column = cursorRectangle().x() - m_padding;
    const Place to = moved(from, lines);
    if (to.run == from.run && to.line == from.line)
        return lines < 0 ? 0 : m_text.size();
    const Run& run = m_runs.at(to.run);
    QTextLayout* layout = layoutOf(to.run);
    return run.start + std::min<qsizetype>(layout->lineAt(to.line).xToCursor(m_column), run.end - run.start);
}

qsizetype PlainTextEditor::lineEdge(bool end)
{
    const Place place = placeOf(m_cursor);
    const Run& run = m_runs.at(place.run);
    const QTextLine line = layoutOf(place.run)->lineAt(place.line);
    if (!end)
        return run.start + line.textStart();
    qsizetype at = line.textStart() + line.textLength();
    // A line that wraps ends before the space it wrapped at, so that the caret stays on it.
    if (place.line + 1 < run.lines && at > line.textStart() && m_text.at(run.start + at - 1).isSpace())
        --at;
    return run.start + std::min(at, run.end - run.start);
}

QRectF PlainTextEditor::cursorRectangle() const
{
    auto* self = const_cast<PlainTextEditor*>(this);
    const Place place = self->placeOf(m_cursor);
    const qreal height = lineHeight();
    qreal y = 0;
    if (place.run < m_top.run || (place.run == m_top.run && place.line < m_top.line)) {
        y = -2 * height;
    } else {
        // Lines from the top of the screen to the caret's; past the screen, it is below it.
        qsizetype lines = -m_top.line;
        for (qsizetype i = m_top.run; i < place.run && lines <= visibleLines(); ++i) {
            self->layoutOf(i);
            lines += m_runs.at(i).lines;
        }
        y = (lines + place.line) * height;
        y = std::min(y, this->height() + height);
    }
    const Run& run = m_runs.at(place.run);
    int inRun = int(m_cursor - run.start);
    if (!m_preedit.isEmpty())
        inRun += m_preeditCursor;
    const qreal x = self->layoutOf(place.run)->lineAt(place.line).cursorToX(inRun);
    return QRectF(m_padding + std::min(x, textWidth()), m_padding + y, 1, height);
}

void PlainTextEditor::showCursor()
{
    const Place caret = placeOf(m_cursor);
    if (caret.run < m_top.run || (caret.run == m_top.run && caret.line < m_top.line)) {
        setTop(caret);
        return;
    }
    const qsizetype shown = visibleLines();
    // Each run takes a line at least: one this far down is off the screen, whose lines need not
    // be laid out to tell.
    if (caret.run - m_top.run >= shown) {
        setTop(moved(caret, -(shown - 1)));
        return;
    }
    Place place = m_top;
    for (qsizetype i = 0; i < shown; ++i) {
        if (place.run == caret.run && place.line == caret.line)
            return;
        const Place next = moved(place, 1);
        if (next.run == place.run && next.line == place.line)
            break;
        place = next;
    }
    setTop(moved(caret, -(shown - 1)));
}

void PlainTextEditor::setTop(Place top)
{
    // The last line goes no higher than the editor's foot: a screen that reaches the end starts a
    // screen above it.
    const qsizetype shown = visibleLines();
    const qsizetype lastRun = runCount() - 1;
    // Each run takes a line at least: from a top this far above the last run the screen's foot
    // cannot reach it, and the runs between need not be laid out to tell.
    if (top.run + shown - 1 >= lastRun) {
        const Place foot = moved(top, shown - 1);
        if (foot.run == lastRun && foot.line == m_runs.at(lastRun).lines - 1)
            top = moved(foot, -(shown - 1));
    }
    if (top.run == m_top.run && top.line == m_top.line)
        return;
    m_top = top;
    emit scrolled();
    emit cursorRectangleChanged();
    update();
}

qreal PlainTextEditor::visibleShare() const
{
    return std::min<qreal>(1, qreal(visibleLines()) / qreal(std::max<qsizetype>(1, m_linesBefore + m_lines)));
}

qreal PlainTextEditor::scrollShare() const
{
    qsizetype before = m_linesBefore + m_top.line;
    for (qsizetype i = 0; i < m_top.run && i < runCount(); ++i)
        before += m_runs[i].lines;
    return qreal(before) / qreal(std::max<qsizetype>(1, m_linesBefore + m_lines));
}

void PlainTextEditor::setScrollShare(qreal share)
{
    completeRuns();
    qsizetype line = qsizetype(std::clamp<qreal>(share, 0, 1) * qreal(m_lines));
    qsizetype run = 0;
    while (run + 1 < runCount() && line >= m_runs[run].lines) {
        line -= m_runs[run].lines;
        ++run;
    }
    layoutOf(run);
    setTop({run, int(std::min<qsizetype>(line, m_runs[run].lines - 1))});
}

int PlainTextEditor::positionAt(qreal x, qreal y)
{
    completeRuns();
    const qsizetype lines = qsizetype(std::floor((y - m_padding) / lineHeight()));
    const Place place = moved(m_top, lines);
    const Run& run = m_runs.at(place.run);
    QTextLayout* layout = layoutOf(place.run);
    if (lines < 0 && place.run == 0 && place.line == 0 && y < m_padding - lineHeight())
        return 0;
    const int inRun = layout->lineAt(place.line).xToCursor(x - m_padding);
    return int(run.start + std::clamp<qsizetype>(inRun, 0, run.end - run.start));
}

// Drawing --------------------------------------------------------------------------------------

void PlainTextEditor::paint(QPainter* painter)
{
    const qreal height = lineHeight();
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    qreal y = m_padding - m_top.line * height;
    const qsizetype selectedFrom = selectionStart();
    const qsizetype selectedTo = selectionEnd();
    // A run scrolled partly away keeps its hidden lines in its picture: they stay out of the padding
    // above and below the text (a glyph's overhang at the sides is left to show).
    const QRectF area(0, m_padding, width(), std::max<qreal>(0, this->height() - 2 * m_padding));
    painter->setClipRect(area, Qt::IntersectClip);
    // A screen of slow glyphs (flags) reached at one jump is not made in one frame: once the
    // frame's budget is spent, the runs still to be laid out or drawn again wait for the next
    // frames (a run drawn before shows as it was meanwhile), so that the application keeps
    // answering. Each frame makes one run at least.
    QElapsedTimer spent;
    spent.start();
    bool made = false;
    bool unfinished = false;
    qsizetype i = m_top.run;
    for (; i < runCount() && y < area.bottom(); ++i) {
        Run& run = m_runs[i];
        const bool chosen = selectedFrom < selectedTo && selectedFrom <= run.end && selectedTo >= run.start;
        const qsizetype from = chosen ? std::max(selectedFrom, run.start) - run.start : -1;
        const qsizetype to = chosen ? std::min(selectedTo, run.end) - run.start : -1;
        const bool current = run.shown && !run.shown->picture.isNull() && run.shown->picturedFrom == from
            && run.shown->picturedTo == to;
        if (!current && made && spent.elapsed() >= kFrameBudget.count()) {
            unfinished = true;
            if (run.shown && !run.shown->picture.isNull())
                painter->drawImage(QPointF(0, y), run.shown->picture);
            y += run.lines * height;
            continue;
        }
        QTextLayout* layout = layoutOf(i);
        Shown& shown = *run.shown;
        if (!current) {
            made = true;
            QList<QTextLayout::FormatRange> selections;
            if (chosen) {
                QTextLayout::FormatRange range;
                range.start = int(from);
                range.length = int(to - from);
                range.format.setBackground(m_selectionColor);
                range.format.setForeground(m_selectedTextColor);
                selections.append(range);
            }
            QImage picture(QSize(int(std::ceil(width() * ratio)), int(std::ceil(run.lines * height * ratio))),
                           QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            QPainter drawing(&picture);
            drawing.setPen(m_color);
            layout->draw(&drawing, QPointF(m_padding, 0), selections);
            drawing.end();
            shown.picture = std::move(picture);
            shown.picturedFrom = from;
            shown.picturedTo = to;
        }
        painter->drawImage(QPointF(0, y), shown.picture);
        y += run.lines * height;
    }
    // What scrolled away lets its picture go.
    for (qsizetype gone = m_paintedFrom; gone <= m_paintedTo && gone < runCount(); ++gone)
        if ((gone < m_top.run || gone >= i) && m_runs[gone].shown)
            m_runs[gone].shown->picture = QImage();
    m_paintedFrom = m_top.run;
    m_paintedTo = i - 1;
    // Asked for from the frame being drawn, which may be on the scene graph's own thread.
    if (unfinished)
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
}

// Keys, mouse, input method -----------------------------------------------------------------------

bool PlainTextEditor::event(QEvent* event)
{
    // The window's shortcuts do not take the keys the editor edits with (Escape still closes).
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool control = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        static const QKeySequence::StandardKey editing[] = {
            QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
            QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord, QKeySequence::SelectNextWord,
            QKeySequence::SelectPreviousWord, QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
            QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument, QKeySequence::DeleteStartOfWord,
            QKeySequence::DeleteEndOfWord};
        const bool owned = std::any_of(std::begin(editing), std::end(editing),
                                       [key](QKeySequence::StandardKey standard) { return key->matches(standard); })
            || (control && (key->key() == Qt::Key_Y || key->key() == Qt::Key_Z))
            || (!control && !(key->modifiers() & Qt::AltModifier)
                && ((!key->text().isEmpty() && key->text().at(0).unicode() >= 0x20)
                    || (key->key() >= Qt::Key_Tab && key->key() <= Qt::Key_PageDown && key->key() != Qt::Key_Escape
                        && key->key() != Qt::Key_Backtab)));
        if (owned) {
            event->accept();
            return true;
        }
    }
    return QQuickPaintedItem::event(event);
}

void PlainTextEditor::keyPressEvent(QKeyEvent* event)
{
    completeRuns();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool control = modifiers & Qt::ControlModifier;
    const bool chosen = selectionStart() != selectionEnd();
    const auto is = [event](QKeySequence::StandardKey key) { return event->matches(key); };
    const auto collapse = [&](bool forward) { moveCursor(forward ? selectionEnd() : selectionStart(), false); };
    if (is(QKeySequence::Undo)) {
        undo();
    } else if (is(QKeySequence::Redo) || (control && event->key() == Qt::Key_Y)
               || (control && (modifiers & Qt::ShiftModifier) && event->key() == Qt::Key_Z)) {
        redo();
    } else if (is(QKeySequence::SelectAll)) {
        selectAll();
    } else if (is(QKeySequence::Copy)) {
        copy();
    } else if (is(QKeySequence::Cut)) {
        cut();
    } else if (is(QKeySequence::MoveToNextChar) || is(QKeySequence::MoveToPreviousChar)) {
        const bool forward = is(QKeySequence::MoveToNextChar);
        m_column = -1;
        if (chosen)
            collapse(forward);
        else
            moveCursor(boundary(m_cursor, forward, Boundary::character), false);
    } else if (is(QKeySequence::SelectNextChar) || is(QKeySequence::SelectPreviousChar)) {
        m_column = -1;
        moveCursor(boundary(m_cursor, is(QKeySequence::SelectNextChar), Boundary::character), true);
    } else if (is(QKeySequence::MoveToNextWord) || is(QKeySequence::MoveToPreviousWord)
               || is(QKeySequence::SelectNextWord) || is(QKeySequence::SelectPreviousWord)) {
        m_column = -1;
        const bool forward = is(QKeySequence::MoveToNextWord) || is(QKeySequence::SelectNextWord);
        moveCursor(wordEdge(m_cursor, forward, false), is(QKeySequence::SelectNextWord) || is(QKeySequence::SelectPreviousWord));
    } else if (is(QKeySequence::MoveToNextLine) || is(QKeySequence::MoveToPreviousLine)
               || is(QKeySequence::SelectNextLine) || is(QKeySequence::SelectPreviousLine)) {
        const bool forward = is(QKeySequence::MoveToNextLine) || is(QKeySequence::SelectNextLine);
        const qreal column = m_column;
        const qsizetype to = verticalMove(forward ? 1 : -1);
        moveCursor(to, is(QKeySequence::SelectNextLine) || is(QKeySequence::SelectPreviousLine));
        m_column = column < 0 ? m_column : column;
    } else if (is(QKeySequence::MoveToNextPage) || is(QKeySequence::MoveToPreviousPage)
               || is(QKeySequence::SelectNextPage) || is(QKeySequence::SelectPreviousPage)) {
        const bool forward = is(QKeySequence::MoveToNextPage) || is(QKeySequence::SelectNextPage);
        const qsizetype page = std::max<qsizetype>(1, visibleLines() - 1) * (forward ? 1 : -1);
        const qsizetype to = verticalMove(page);
        // The screen moves by the page too, the caret at the same height on it.
        setTop(moved(m_top, page));
        moveCursor(to, is(QKeySequence::SelectNextPage) || is(QKeySequence::SelectPreviousPage));
    } else if (is(QKeySequence::MoveToStartOfLine) || is(QKeySequence::MoveToStartOfBlock)
               || is(QKeySequence::SelectStartOfLine) || is(QKeySequence::SelectStartOfBlock)) {
        m_column = -1;
        moveCursor(lineEdge(false), is(QKeySequence::SelectStartOfLine) || is(QKeySequence::SelectStartOfBlock));
    } else if (is(QKeySequence::MoveToEndOfLine) || is(QKeySequence::MoveToEndOfBlock)
               || is(QKeySequence::SelectEndOfLine) || is(QKeySequence::SelectEndOfBlock)) {
        m_column = -1;
        moveCursor(lineEdge(true), is(QKeySequence::SelectEndOfLine) || is(QKeySequence::SelectEndOfBlock));
    } else if (is(QKeySequence::MoveToStartOfDocument) || is(QKeySequence::SelectStartOfDocument)) {
        m_column = -1;
        moveCursor(0, is(QKeySequence::SelectStartOfDocument));
    } else if (is(QKeySequence::MoveToEndOfDocument) || is(QKeySequence::SelectEndOfDocument)) {
        m_column = -1;
        moveCursor(m_text.size(), is(QKeySequence::SelectEndOfDocument));
    } else if (is(QKeySequence::DeleteStartOfWord)) {
        deleteTo(wordEdge(m_cursor, false, false));
    } else if (is(QKeySequence::DeleteEndOfWord)) {
        deleteTo(wordEdge(m_cursor, true, true));
    } else if (is(QKeySequence::Delete)) {
        deleteTo(boundary(m_cursor, true, Boundary::character));
    } else if (event->key() == Qt::Key_Backspace && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        deleteTo(boundary(m_cursor, false, Boundary::character));
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        typeText(withOwnLineEnds(QStringLiteral("\n")));
    } else if (event->key() == Qt::Key_Tab && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        typeText(QStringLiteral("\t"));
    } else if (!event->text().isEmpty() && event->text().at(0).unicode() >= 0x20 && event->text().at(0).unicode() != 0x7F
               && !(modifiers & (Qt::ControlModifier | Qt::MetaModifier))) {
        typeText(event->text());
    } else {
        event->ignore();
        return;
    }
    event->accept();
}

void PlainTextEditor::inputMethodEvent(QInputMethodEvent* event)
{
    completeRuns();
    const QString preedit = event->preeditString();
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        qsizetype from = selectionStart();
        qsizetype to = selectionEnd();
        if (event->replacementLength() > 0 || event->replacementStart() != 0) {
            from = std::clamp<qsizetype>(m_cursor + event->replacementStart(), 0, m_text.size());
            to = std::clamp<qsizetype>(from + event->replacementLength(), from, m_text.size());
        }
        edit(from, to, event->commitString(), true);
    }
    if (preedit != m_preedit) {
        m_preedit = preedit;
        m_preeditCursor = int(preedit.size());
        for (const QInputMethodEvent::Attribute& attribute : event->attributes())
            if (attribute.type == QInputMethodEvent::Cursor)
                m_preeditCursor = std::clamp(attribute.start, 0, int(preedit.size()));
        m_runs[runAt(m_cursor)].shown.reset();
        showCursor();
        emit cursorRectangleChanged();
        update();
    }
    event->accept();
}

QVariant PlainTextEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const qsizetype from = std::max<qsizetype>(0, m_cursor - kSurroundingUnits);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    case Qt::ImFont:
        return m_font;
    case Qt::ImCursorRectangle:
        return cursorRectangle();
    case Qt::ImAbsolutePosition:
        return int(m_cursor);
    case Qt::ImCursorPosition:
        return int(m_cursor - from);
    case Qt::ImAnchorPosition:
        return int(std::clamp(m_anchor - from, qsizetype(0), 2 * kSurroundingUnits));
    case Qt::ImSurroundingText:
        return m_text.mid(from, 2 * kSurroundingUnits);
    case Qt::ImTextBeforeCursor:
        return m_text.mid(from, m_cursor - from);
    case Qt::ImTextAfterCursor:
        return m_text.mid(m_cursor, kSurroundingUnits);
    case Qt::ImCurrentSelection:
        return selectedText().left(kSurroundingUnits);
    default:
        return QQuickPaintedItem::inputMethodQuery(query);
    }
}

void PlainTextEditor::mousePressEvent(QMouseEvent* event)
{
    completeRuns();
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    forceActiveFocus(Qt::MouseFocusReason);
    m_column = -1;
    moveCursor(positionAt(event->position().x(), event->position().y()), event->modifiers() & Qt::ShiftModifier);
    m_selectingByMouse = true;
    event->accept();
}

void PlainTextEditor::mouseMoveEvent(QMouseEvent* event)
{
    completeRuns();
    if (!m_selectingByMouse)
        return;
    // Dragged past an edge: the text moves under the pointer.
    if (event->position().y() < 0)
        setTop(moved(m_top, -1));
    else if (event->position().y() > height())
        setTop(moved(m_top, 1));
    moveCursor(positionAt(event->position().x(), std::clamp<qreal>(event->position().y(), 0, height() - 1)), true);
}

void PlainTextEditor::mouseReleaseEvent(QMouseEvent*)
{
    m_selectingByMouse = false;
}

void PlainTextEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    completeRuns();
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype at = positionAt(event->position().x(), event->position().y());
    const qsizetype end = boundary(at, true, Boundary::word);
    const qsizetype start = boundary(end, false, Boundary::word);
    setCursorAndAnchor(end, start);
    m_selectingByMouse = false;
}

void PlainTextEditor::wheelEvent(QWheelEvent* event)
{
    completeRuns();
    const qsizetype lines = -event->angleDelta().y() / 40;
    if (lines == 0) {
        event->ignore();
        return;
    }
    setTop(moved(m_top, lines));
    event->accept();
}

void PlainTextEditor::focusInEvent(QFocusEvent* event)
{
    QQuickPaintedItem::focusInEvent(event);
    emit cursorRectangleChanged();
}

void PlainTextEditor::focusOutEvent(QFocusEvent* event)
{
    QQuickPaintedItem::focusOutEvent(event);
    m_selectingByMouse = false;
}

void PlainTextEditor::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A screen taller than the runs made so far would reach the text before them.
    if (m_runsFrom > 0 && 2 * visibleLines() > runCount())
        completeRuns();
    if (!qFuzzyCompare(newGeometry.width(), oldGeometry.width()))
        dropLayouts();
    if (newGeometry.size() != oldGeometry.size()) {
        showCursor();
        emit scrolled();
        emit cursorRectangleChanged();
        update();
    }
}

} // namespace quorvelle
