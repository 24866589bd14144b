#include "dock/kit/TextPages.h"

#include <PellandrineCore/store/PasteFit.h>

#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <algorithm>

namespace quorvelle {

namespace {

using pellandrine::PasteFit::size;

// Keystrokes this small may join the one before into one step of the history.
constexpr qsizetype kTypedUnits = 8;
// How far before a page's end its last character is looked for: a character as the user sees it is
// seldom longer, and one that is (a letter under hundreds of accents) is cut between code points.
constexpr qsizetype kCharacterWindow = 256;

// A half of a flag (U+1F1E6 to U+1F1FF) ends just before `at`.
bool endsRegionalIndicator(QStringView text, qsizetype at)
{
    return at >= 2 && text.at(at - 2) == QChar(0xD83C) && text.at(at - 1).unicode() >= 0xDDE6
        && text.at(at - 1).unicode() <= 0xDDFF;
}

// The last place after `floor` and at or before `end` where a character as the user sees it ends;
// `end` when there is none in reach.
qsizetype characterEndBefore(QStringView text, qsizetype floor, qsizetype end)
{
    qsizetype from = std::max<qsizetype>(0, end - kCharacterWindow);
    if (from > 0 && text.at(from).isLowSurrogate())
        --from;
    // Flags pair from the start of their run: the look starts before the run.
    const qsizetype stop = std::max<qsizetype>(0, from - 4 * kCharacterWindow);
    while (from - 2 >= stop && endsRegionalIndicator(text, from))
        from -= 2;
    const qsizetype to = std::min(text.size(), end + 16);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data() + from, to - from);
    finder.setPosition(end - from);
    if (!finder.isAtBoundary() && finder.toPreviousBoundary() >= 0 && from + finder.position() > floor)
        return from + finder.position();
    // Never half a code point on either page.
    return text.at(end - 1).isHighSurrogate() && end - 1 > floor ? end - 1 : end;
}

// The place just after the last line end in (floor, end], or -1.
qsizetype lineEndBefore(QStringView text, qsizetype floor, qsizetype end)
{
    for (qsizetype i = end - 1; i >= floor; --i) {
        if (text.at(i) == u'\n')
            return i + 1;
        // A CR LF stays on one page.
        if (text.at(i) == u'\r' && (i + 1 >= text.size() || text.at(i + 1) != u'\n'))
            return i + 1;
    }
    return -1;
}

// The CR LF pairs in `text`: what it holds more than the editor shows.
qsizetype pairedLineEnds(QStringView text)
{
    qsizetype pairs = 0;
    for (qsizetype at = text.indexOf(u'\r'); at >= 0 && at + 1 < text.size(); at = text.indexOf(u'\r', at + 1))
        if (text.at(at + 1) == u'\n')
            ++pairs;
    return pairs;
}

} // namespace

TextPages::TextPages(QObject* parent)
    : QObject(parent)
{
}

QList<qsizetype> TextPages::pageStarts(QStringView text, qsizetype pageSize)
{
    QList<qsizetype> starts{0};
    pageSize = std::max<qsizetype>(pageSize, 2);
    qsizetype start = 0;
    while (text.size() - start > pageSize) {
        qsizetype end = lineEndBefore(text, start + pageSize / 2, start + pageSize);
        if (end < 0)
            end = characterEndBefore(text, start, start + pageSize);
        starts.append(end);
        start = end;
    }
    return starts;
}

QString TextPages::editorForm(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    const qsizetype count = text.size();
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'\r':
            if (i + 1 < count && text.at(i + 1) == u'\n')
                ++i;
            shown += QLatin1Char('\n');
            break;
        // Paragraph and line separators, and the frame marks Qt's document keeps its frames with.
        case 0x2029:
        case 0x2028:
        case 0xFDD0:
        case 0xFDD1:
            shown += QLatin1Char('\n');
            break;
        case 0x00A0:
            shown += QLatin1Char(' ');
            break;
        default:
            shown += QChar(c);
        }
    }
    return shown;
}

QString TextPages::withOwnLineEnds(const QString& text) const
{
    if (!text.contains(u'\r') && m_lineEnd == QLatin1String("\n"))
        return text;
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(u'\r', u'\n');
    if (m_lineEnd != QLatin1String("\n"))
        lines.replace(QLatin1String("\n"), m_lineEnd);
    return lines;
}

void TextPages::detectLineEnd()
{
    const qsizetype size = m_text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (m_text.at(i) == u'\n') {
            m_lineEnd = QStringLiteral("\n");
            return;
        }
        if (m_text.at(i) == u'\r') {
            m_lineEnd = i + 1 < size && m_text.at(i + 1) == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
            return;
        }
    }
    m_lineEnd = QStringLiteral("\n");
}

void TextPages::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAllSelected(false);
    m_undo.clear();
    m_redo.clear();
    m_historyUnits = 0;
    m_joinable = false;
    detectLineEnd();
    const int count = pageCount();
    cut();
    emit textChanged();
    if (pageCount() != count)
        emit pageCountChanged();
    emit pageChanged();
}

QString TextPages::pageText() const
{
    return editorForm(QStringView(m_text).sliced(pageStart(), pageEnd() - pageStart()));
}

qsizetype TextPages::pageEnd() const
{
    return m_page + 1 < m_starts.size() ? m_starts.at(m_page + 1) : m_text.size();
}

qsizetype TextPages::textPosition(qsizetype shown) const
{
    qsizetype position = pageStart();
    const qsizetype end = pageEnd();
    for (qsizetype i = 0; i < shown && position < end; ++i)
        position += m_text.at(position) == u'\r' && position + 1 < end && m_text.at(position + 1) == u'\n' ? 2 : 1;
    return position;
}

qsizetype TextPages::shownPosition(qsizetype position) const
{
    const qsizetype start = pageStart();
    return position - start - pairedLineEnds(QStringView(m_text).sliced(start, position - start));
}

void TextPages::setPage(int page)
{
    page = std::clamp(page, 0, pageCount() - 1);
    if (page == m_page)
        return;
    setAllSelected(false);
    m_joinable = false;
    m_page = page;
    countOutside();
    emit pageChanged();
}

void TextPages::setAllSelected(bool all)
{
    if (m_allSelected == all)
        return;
    m_allSelected = all;
    emit allSelectedChanged();
}

void TextPages::setLimit(int limit)
{
    if (m_limit == limit)
        return;
    m_limit = limit;
    emit limitChanged();
}

void TextPages::copyAll() const
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_text);
}

QString TextPages::fitted(qsizetype at, qsizetype length, const QString& inserted) const
{
    if (m_limit <= 0)
        return inserted;
    const qsizetype kept = size(m_text, true) - size(QStringView(m_text).sliced(at, length), true);
    return pellandrine::PasteFit::fit(kept, inserted, m_limit, true).text;
}

void TextPages::editPage(const QString& pageText)
{
    const QString shown = this->pageText();
    if (shown == pageText)
        return;
    if (m_allSelected) {
        // The page was all chosen, and so was the rest.
        replaceAll(pageText);
        return;
    }
    const qsizetype most = std::min(shown.size(), pageText.size());
    qsizetype same = 0;
    while (same < most && shown.at(same) == pageText.at(same))
        ++same;
    qsizetype sameAtEnd = 0;
    while (sameAtEnd < most - same && shown.at(shown.size() - 1 - sameAtEnd) == pageText.at(pageText.size() - 1 - sameAtEnd))
        ++sameAtEnd;
    const qsizetype from = textPosition(same);
    const qsizetype to = textPosition(shown.size() - sameAtEnd);
    const QString typed = pageText.sliced(same, pageText.size() - sameAtEnd - same);
    QString inserted = withOwnLineEnds(typed);
    // The field holds the editor to the bound; a line end written longer than the editor's may
    // take the text past it.
    if (inserted.size() != typed.size())
        inserted = fitted(from, to - from, inserted);
    QString removed = m_text.sliced(from, to - from);
    // The CR of a CR LF is in the text but not in the editor.
    const qsizetype hidden = pairedLineEnds(inserted) - pairedLineEnds(removed);
    m_outsideUnits += hidden;
    m_outsideBytes += hidden;
    const bool typing = removed.size() <= kTypedUnits && inserted.size() <= kTypedUnits;
    Change change{from, std::move(removed), inserted, typing};
    m_text.replace(from, to - from, inserted);
    const qsizetype grown = inserted.size() - (to - from);
    for (qsizetype i = m_page + 1; i < m_starts.size(); ++i)
        m_starts[i] += grown;
    record(std::move(change));
    emit textChanged();
    emit edited();
    // Cut to the bound, or joined with a line end beside it (a CR before an LF): the editor is
    // given the page as it now is.
    if (this->pageText() != pageText) {
        emit pageChanged();
        emit placeCursor(int(shownPosition(from + inserted.size())));
    }
}

int TextPages::replace(int start, int end, const QString& inserted)
{
    if (m_allSelected)
        return replaceAll(inserted);
    const qsizetype length = pageEnd() - pageStart();
    const qsizetype from = textPosition(std::clamp<qsizetype>(start, 0, length));
    const qsizetype to = std::max(from, textPosition(std::clamp<qsizetype>(end, 0, length)));
    const QString text = fitted(from, to - from, withOwnLineEnds(inserted));
    if (text.isEmpty() && from == to)
        return int(shownPosition(from));
    record({from, m_text.sliced(from, to - from), text, false});
    return apply(from, to - from, text);
}

int TextPages::replaceAll(const QString& inserted)
{
    setAllSelected(false);
    const QString text = fitted(0, m_text.size(), withOwnLineEnds(inserted));
    if (text == m_text)
        return int(shownPosition(pageEnd()));
    record({0, m_text, text, false});
    return apply(0, m_text.size(), text);
}

bool TextPages::undo()
{
    if (m_undo.isEmpty())
        return false;
    Change change = m_undo.takeLast();
    m_joinable = false;
    apply(change.at, change.inserted.size(), change.removed);
    m_redo.append(std::move(change));
    return true;
}

bool TextPages::redo()
{
    if (m_redo.isEmpty())
        return false;
    Change change = m_redo.takeLast();
    m_joinable = false;
    apply(change.at, change.removed.size(), change.inserted);
    m_undo.append(std::move(change));
    return true;
}

int TextPages::apply(qsizetype at, qsizetype length, const QString& inserted)
{
    setAllSelected(false);
    const auto page = std::upper_bound(m_starts.cbegin() + 1, m_starts.cend(), at) - m_starts.cbegin() - 1;
    const qsizetype start = m_starts.at(page);
    const qsizetype end = page + 1 < m_starts.size() ? m_starts.at(page + 1) : m_text.size();
    m_text.replace(at, length, inserted);
    const qsizetype grown = inserted.size() - length;
    const int count = pageCount();
    // A change within a page that keeps it within its size leaves the other pages where they are.
    const qsizetype pageSize = end - start + grown;
    if (at + length <= end && pageSize <= kPageSize && (pageSize > 0 || count == 1)) {
        for (qsizetype i = page + 1; i < m_starts.size(); ++i)
            m_starts[i] += grown;
    } else {
        m_starts = pageStarts(m_text);
    }
    const qsizetype cursor = at + inserted.size();
    // The page the change ends on; a cursor at a page's end stays on that page.
    const auto after = std::lower_bound(m_starts.cbegin() + 1, m_starts.cend(), cursor);
    m_page = int(after - m_starts.cbegin()) - 1;
    countOutside();
    emit textChanged();
    emit edited();
    if (pageCount() != count)
        emit pageCountChanged();
    emit pageChanged();
    const int shown = int(shownPosition(cursor));
    emit placeCursor(shown);
    return shown;
}

void TextPages::record(Change change)
{
    for (const Change& undone : std::as_const(m_redo))
        m_historyUnits -= undone.removed.size() + undone.inserted.size();
    m_redo.clear();
    m_historyUnits += change.removed.size() + change.inserted.size();
    const bool typed = change.typed;
    if (typed && m_joinable && !m_undo.isEmpty() && m_undo.last().typed) {
        Change& last = m_undo.last();
        // Typing on: joined up to the start of the next word.
        if (last.removed.isEmpty() && change.removed.isEmpty() && last.at + last.inserted.size() == change.at
            && !(last.inserted.back().isSpace() && !change.inserted.front().isSpace())) {
            last.inserted += change.inserted;
            m_joinable = true;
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
    m_undo.append(std::move(change));
    m_joinable = typed;
    dropHistoryOver();
}

void TextPages::dropHistoryOver()
{
    while (m_historyUnits > kHistoryUnits && m_undo.size() > 1) {
        const Change oldest = m_undo.takeFirst();
        m_historyUnits -= oldest.removed.size() + oldest.inserted.size();
    }
}

qsizetype TextPages::sizeWithout(int start, int end, bool utf8) const
{
    if (m_allSelected)
        return 0;
    const qsizetype length = pageEnd() - pageStart();
    const qsizetype from = textPosition(std::clamp<qsizetype>(start, 0, length));
    const qsizetype to = std::max(from, textPosition(std::clamp<qsizetype>(end, 0, length)));
    const QStringView text(m_text);
    return size(text.first(from), utf8) + size(text.sliced(to), utf8);
}

qsizetype TextPages::sizeOutsidePage(bool utf8) const
{
    if (m_allSelected)
        return 0;
    return utf8 ? m_outsideBytes : m_outsideUnits;
}

void TextPages::cut()
{
    m_starts = pageStarts(m_text);
    m_page = std::clamp(m_page, 0, pageCount() - 1);
    countOutside();
}

void TextPages::countOutside()
{
    const QStringView text(m_text);
    const qsizetype hidden = pairedLineEnds(text.sliced(pageStart(), pageEnd() - pageStart()));
    m_outsideUnits = text.size() - (pageEnd() - pageStart()) + hidden;
    m_outsideBytes = size(text.first(pageStart()), true) + size(text.sliced(pageEnd()), true) + hidden;
}

} // namespace quorvelle
