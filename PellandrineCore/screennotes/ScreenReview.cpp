/*
 * Holds the edits of a screen review and its export as Markdown. Pages and pins are looked up by
 * identifier on each call, so callers keep ids and not pointers, and an edit to an unknown id
 * changes nothing. Pin numbers are not stored: they follow from the order of pages and pins, and
 * the export counts in the same order as the number lookup.
 */
#include "ScreenReview.h"

#include <QtCore/QStringList>

#include <cmath>

namespace pellandrine {

namespace {

// The pointer leads into the list itself, so it must be used before pages are added or removed.
ReviewPage* screenReviewFirstPage(QList<ReviewPage>& pages, const QUuid& id)
{
    for (ReviewPage& page : pages) {
        if (page.id == id)
            return &page;
    }
    return nullptr;
}

// Searches all pages, because callers give a pin's id without its page.
ReviewPin* screenReviewFirstPin(QList<ReviewPage>& pages, const QUuid& id)
{
    for (ReviewPage& page : pages) {
        for (ReviewPin& pin : page.pins) {
            if (pin.id == id)
                return &pin;
        }
    }
    return nullptr;
}

// Carriage return and line feed are tested one by one; the empty segment between them is dropped
// by oneLineNote.
bool screenReviewIsLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0085: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

bool screenReviewIsBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

void ScreenReview::addPage(const QUuid& id)
{
    pages.append(ReviewPage{id, {}, {}});
}

void ScreenReview::removePage(const QUuid& id)
{
    pages.removeIf([&](const ReviewPage& page) { return page.id == id; });
}

std::optional<QUuid> ScreenReview::addPin(const QUuid& page, const NormalizedPoint& point)
{
    ReviewPage* target = screenReviewFirstPage(pages, page);
    if (!target)
        return std::nullopt;
    const QUuid id = QUuid::createUuid();
    // Appending keeps creation order: a new pin gets the highest number on its page, and pins on
    // later pages move up by one.
    target->pins.append(ReviewPin{id, point, QString()});
    return id;
}

void ScreenReview::movePin(const QUuid& id, const NormalizedPoint& point)
{
    if (ReviewPin* pin = screenReviewFirstPin(pages, id))
        pin->point = point;
}

void ScreenReview::setText(const QString& text, const QUuid& pin)
{
    if (ReviewPin* target = screenReviewFirstPin(pages, pin))
        target->text = text;
}

void ScreenReview::deletePin(const QUuid& id)
{
    // Goes through every page and removes every match, whereas moving a pin or setting its text
    // touches the first match only.
    for (ReviewPage& page : pages)
        page.pins.removeIf([&](const ReviewPin& pin) { return pin.id == id; });
}

void ScreenReview::addHighlight(const QUuid& page, const NormalizedRect& rect)
{
    // Written so that a NaN side fails the test too.
    if (!(rect.width >= minimumHighlightSide) || !(rect.height >= minimumHighlightSide))
        return;
    if (ReviewPage* target = screenReviewFirstPage(pages, page))
        target->highlights.append(rect);
}

void ScreenReview::deleteHighlight(qsizetype index, const QUuid& page)
{
    ReviewPage* target = screenReviewFirstPage(pages, page);
    // Indexes shift down after a removal, so an index taken earlier may name another highlight;
    // one out of range is ignored.
    if (target && index >= 0 && index < target->highlights.size())
        target->highlights.removeAt(index);
}

// Counts through all pages without restarting: with two pins on the first page, the first pin of
// the second page is number 3. Deleting a pin lowers the numbers of those after it.
std::optional<int> ScreenReview::number(const QUuid& pin) const
{
    int n = 0;
    for (const ReviewPage& page : pages) {
        for (const ReviewPin& each : page.pins) {
            ++n;
            if (each.id == pin)
                return n;
        }
    }
    return std::nullopt;
}

int ScreenReview::pinCount() const
{
    int count = 0;
    for (const ReviewPage& page : pages)
        count += int(page.pins.size());
    return count;
}

// Splits at line breaks, drops empty lines, joins the others with one space and trims blanks at
// both ends. Blanks inside stay: lines "a", "" and " b " give "a  b" with two spaces.
QString ScreenReview::oneLineNote(const QString& text)
{
    QStringList segments;
    QString segment;
    for (const QChar c : text) {
        if (screenReviewIsLineBreak(c)) {
            if (!segment.isEmpty())
                segments.append(segment);
            segment.clear();
        } else {
            segment.append(c);
        }
    }
    // The last line has no break after it, so it is added here.
    if (!segment.isEmpty())
        segments.append(segment);
    QString joined = segments.join(QLatin1Char(' '));
    qsizetype start = 0;
    qsizetype end = joined.size();
    while (start < end && screenReviewIsBlank(joined.at(start)))
        ++start;
    while (end > start && screenReviewIsBlank(joined.at(end - 1)))
        --end;
    // For a text of blanks only, start has reached end and the result is empty, which the export
    // shows as "(no text)".
    return joined.mid(start, end - start);
}

QString ScreenReview::markdown(const QString& title) const
{
    QStringList lines{QStringLiteral("# ") + title};
    // Declared outside the page loop so that numbering runs on across captures and agrees with
    // number().
    int n = 0;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        lines << QString() << QStringLiteral("## Capture ") + QString::number(i + 1) << QString();
        const ReviewPage& page = pages.at(i);
        if (page.pins.isEmpty())
            lines << QStringLiteral("No notes.");
        for (const ReviewPin& pin : page.pins) {
            const QString note = oneLineNote(pin.text);
            // The note has to be a single line here, since a line break would end the numbered
            // list item early.
            lines << QString::number(++n) + QStringLiteral(". ") + (note.isEmpty() ? QStringLiteral("(no text)") : note);
        }
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace pellandrine
