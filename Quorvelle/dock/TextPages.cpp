/*
 * Cuts a long text into pages and carries edits of the page shown back into the whole. A page is
 * held only as a start offset and runs to the next start or the end of the text, so the list of
 * starts is sorted and never empty. Typing moves the later starts; setText() and replace() cut
 * everything anew and count again what lies outside the page.
 */
#include "dock/TextPages.h"

#include <PellandrineCore/store/PasteFit.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <algorithm>

namespace quorvelle {

TextPages::TextPages(QObject* parent)
    : QObject(parent)
{
}

QList<qsizetype> TextPages::pageStarts(QStringView text, qsizetype pageSize)
{
    QList<qsizetype> starts{0};
    // At least 2, so that giving up a high surrogate still leaves one unit on the page; with 1 the
    // end would fall back to the start and the loop would never finish.
    pageSize = std::max<qsizetype>(pageSize, 2);
    qsizetype start = 0;
    while (text.size() - start > pageSize) {
        qsizetype end = start + pageSize;
        // With a page of 10 from 0, a newline at 7 ends the page at 8, while one at 3 is too early
        // and the page ends at 10.
        const qsizetype newline = text.first(end).lastIndexOf(u'\n');
        if (newline >= start + pageSize / 2)
            end = newline + 1;
        else if (text.at(end - 1).isHighSurrogate())
            // Never half a character on either page.
            --end;
        starts.append(end);
        start = end;
    }
    return starts;
}

void TextPages::setText(const QString& text)
{
    // Bound as in the header's example, an edit comes back here as the same text; returning leaves
    // the starts as the edit left them.
    if (text == m_text)
        return;
    m_text = text;
    setAllSelected(false);
    const int count = pageCount();
    cut();
    emit textChanged();
    if (pageCount() != count)
        emit pageCountChanged();
    emit pageChanged();
}

QString TextPages::pageText() const
{
    return m_text.mid(pageStart(), pageEnd() - pageStart());
}

qsizetype TextPages::pageEnd() const
{
    return m_page + 1 < m_starts.size() ? m_starts.at(m_page + 1) : m_text.size();
}

void TextPages::setPage(int page)
{
    page = std::clamp(page, 0, pageCount() - 1);
    if (page == m_page)
        return;
    setAllSelected(false);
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

void TextPages::copyAll() const
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_text);
}

void TextPages::editPage(const QString& pageText)
{
    const qsizetype start = pageStart();
    const qsizetype end = pageEnd();
    // The editor also reports a change when it is handed a new page; equal text must not count as
    // an edit.
    if (QStringView(m_text).sliced(start, end - start) == pageText)
        return;
    if (m_allSelected) {
        // The page was all chosen, and so was the rest.
        replace(0, int(end - start), pageText);
        return;
    }
    m_text.replace(start, end - start, pageText);
    const qsizetype grown = pageText.size() - (end - start);
    // A page of 10 units that becomes 13 moves each later start by 3. The text outside the page is
    // untouched, so its counts still hold.
    for (qsizetype i = m_page + 1; i < m_starts.size(); ++i)
        m_starts[i] += grown;
    emit textChanged();
    emit edited();
}

int TextPages::replace(int start, int end, const QString& inserted)
{
    // Read before the next line clears it.
    const bool all = m_allSelected;
    setAllSelected(false);
    const qsizetype from = all ? 0 : pageStart() + std::clamp<qsizetype>(start, 0, pageEnd() - pageStart());
    const qsizetype to = all ? m_text.size() : std::clamp<qsizetype>(pageStart() + end, from, pageEnd());
    m_text.replace(from, to - from, inserted);
    const qsizetype cursor = from + inserted.size();
    const int count = pageCount();
    m_starts = pageStarts(m_text);
    // The page the inserted text ends on; a cursor at a page's end stays on that page.
    const auto after = std::lower_bound(m_starts.cbegin() + 1, m_starts.cend(), cursor);
    // With starts 0, 10 and 20, a cursor at 10 gives page 0 and one at 11 gives page 1.
    m_page = int(after - m_starts.cbegin()) - 1;
    countOutside();
    emit textChanged();
    emit edited();
    if (pageCount() != count)
        emit pageCountChanged();
    emit pageChanged();
    return int(cursor - pageStart());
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
    using pellandrine::PasteFit::size;
    const QStringView text(m_text);
    m_outsideUnits = text.size() - (pageEnd() - pageStart());
    m_outsideBytes = size(text.first(pageStart()), true) + size(text.sliced(pageEnd()), true);
}

} // namespace quorvelle
