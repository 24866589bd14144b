#pragma once

#include "NormalizedPoint.h"
#include "NormalizedRect.h"
#include "ReviewPage.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <optional>

namespace pellandrine {

// The pages of a screen review (kept between runs as a ReviewArchive). Every edit is total: an id
// that names nothing leaves the review as it was. Pin numbers are not stored: they count the pins
// of all pages in page order, so an edit on an earlier page renumbers every later pin.
struct ScreenReview {
    // The smallest side a stored highlight has, as a fraction of the capture.
    static constexpr double minimumHighlightSide = 0.005;

    QList<ReviewPage> pages;

    // Appends an empty page with that id, used or not.
    void addPage(const QUuid& id);
    // Removes every page with that id.
    void removePage(const QUuid& id);
    // A new pin with empty text at `point` on the first page with that id; nothing without one.
    std::optional<QUuid> addPin(const QUuid& page, const NormalizedPoint& point);
    // The first pin with that id takes `point` as it is.
    void movePin(const QUuid& id, const NormalizedPoint& point);
    // The first pin with that id takes `text` as it is, untrimmed.
    void setText(const QString& text, const QUuid& pin);
    // Removes every pin with that id from every page.
    void deletePin(const QUuid& id);
    // Appends `rect` to the first page with that id, unless a side is under the minimum or not a
    // number.
    void addHighlight(const QUuid& page, const NormalizedRect& rect);
    // Removes the highlight at `index` of the first page with that id, when there is one.
    void deleteHighlight(qsizetype index, const QUuid& page);

    // 1-based, across all pages; nothing when no pin has the id.
    [[nodiscard]] std::optional<int> number(const QUuid& pin) const;
    [[nodiscard]] int pinCount() const;
    // The notes as Markdown: the title, then per page its heading and numbered notes, each on one
    // line, ending with a line feed.
    [[nodiscard]] QString markdown(const QString& title) const;
    // A note's text as one line: its line breaks become single spaces and the ends lose their
    // spaces and tabs; empty when nothing else is left.
    [[nodiscard]] static QString oneLineNote(const QString& text);

    friend bool operator==(const ScreenReview&, const ScreenReview&) = default;
};

} // namespace pellandrine
