/*
 * Holds the state of one screen review: its pages with their notes, a picture per page kept under
 * the page's id, the page on show and the chosen tool. Changes to pins and highlights run through
 * `edit`, which alters a copy and hands it to `setReview`. Adding, removing and restoring pages
 * write the members directly and send the signals themselves, because pictures change with the
 * pages. The controller saves the review on the review, image and page signals, so a change that
 * sends none is not saved.
 */
#include "ScreenNotesModel.h"

#include "time/DateText.h"

#include <algorithm>

namespace quorvelle {

ScreenNotesModel::ScreenNotesModel(const QDateTime& started, QObject* parent)
    : QObject(parent)
    , m_started(started)
{
}

void ScreenNotesModel::setReview(const pellandrine::ScreenReview& review)
{
    // An edit that left its copy equal to the review ends here, with no signal and so no save.
    if (review == m_review)
        return;
    m_review = review;
    emit reviewChanged();
}

void ScreenNotesModel::restore(const pellandrine::ScreenReview& review, const QHash<QUuid, QImage>& images,
    const std::optional<QUuid>& pageID)
{
    // Both signals go out without a comparison, and the page on show changes only after them. The
    // controller restores a model before connecting to it, then saves it once itself.
    m_images = images;
    emit imagesChanged();
    m_review = review;
    emit reviewChanged();
    // Without a kept page the last one is shown, or none when the review is empty.
    setPageID(pageID ? pageID : (review.pages.isEmpty() ? std::nullopt : std::optional(review.pages.last().id)));
}

void ScreenNotesModel::setPageID(const std::optional<QUuid>& id)
{
    if (id == m_pageID)
        return;
    m_pageID = id;
    emit pageIDChanged();
}

void ScreenNotesModel::setTool(Tool tool)
{
    if (tool == m_tool)
        return;
    m_tool = tool;
    emit toolChanged();
}

QString ScreenNotesModel::toolName() const
{
    return m_tool == Tool::pin ? QStringLiteral("pin") : QStringLiteral("highlight");
}

void ScreenNotesModel::setToolName(const QString& name)
{
    // Any other name leaves the tool as it was.
    if (name == QLatin1String("pin"))
        setTool(Tool::pin);
    else if (name == QLatin1String("highlight"))
        setTool(Tool::highlight);
}

std::optional<pellandrine::ReviewPage> ScreenNotesModel::page() const
{
    const int index = pageIndex();
    if (index < 0)
        return std::nullopt;
    return m_review.pages.at(index);
}

// -1 stands both for no page chosen and for an id that no page has. A result of 0 or more also
// proves `m_pageID` is set, which callers rely on before dereferencing it.
int ScreenNotesModel::pageIndex() const
{
    if (!m_pageID)
        return -1;
    for (qsizetype i = 0; i < m_review.pages.size(); ++i) {
        if (m_review.pages.at(i).id == *m_pageID)
            return int(i);
    }
    return -1;
}

QString ScreenNotesModel::title() const
{
    return QStringLiteral("Screen review · ") + DateText().format(m_started, QStringLiteral("yMMMdjm"));
}

void ScreenNotesModel::addCapture(const QImage& image)
{
    // One id ties page and picture together. Both are stored before the first signal, and the page
    // is shown last, so listeners find it complete.
    const QUuid id = QUuid::createUuid();
    m_review.addPage(id);
    m_images.insert(id, image);
    emit reviewChanged();
    emit imagesChanged();
    setPageID(id);
}

void ScreenNotesModel::removeCurrentPage()
{
    const int index = pageIndex();
    // The last capture stays: nothing asks before a removal and nothing undoes one, so the last
    // page going would take the whole review with it.
    if (index < 0 || m_review.pages.size() < 2)
        return;
    const QUuid id = *m_pageID;
    m_review.removePage(id);
    m_images.remove(id);
    emit reviewChanged();
    emit imagesChanged();
    // The page that moved into the gap is shown, or the new last one. Of three pages, removing
    // index 1 shows index 1 again; removing index 2 gives min(2, 1) = 1.
    setPageID(m_review.pages.at(std::min<qsizetype>(index, m_review.pages.size() - 1)).id);
}

QString ScreenNotesModel::pageIdText() const
{
    return m_pageID ? m_pageID->toString(QUuid::WithoutBraces) : QString();
}

bool ScreenNotesModel::hasImage() const
{
    // `value` gives a null image for an id without a picture, so a missing entry and an empty
    // picture count alike.
    return m_pageID && !m_images.value(*m_pageID).isNull() && pageIndex() >= 0;
}

template <typename Edit>
void ScreenNotesModel::edit(Edit change)
{
    // The change is made on a copy so that `setReview` still has the old review to compare with.
    pellandrine::ScreenReview review = m_review;
    change(review);
    setReview(review);
}

void ScreenNotesModel::showPage(const QString& pageId)
{
    const QUuid id(pageId);
    for (const pellandrine::ReviewPage& page : std::as_const(m_review.pages)) {
        if (page.id == id) {
            setPageID(id);
            return;
        }
    }
}

void ScreenNotesModel::step(int delta)
{
    const int index = pageIndex();
    if (index < 0)
        return;
    const qsizetype next = qsizetype(index) + delta;
    // Steps past either end are ignored, without wrapping: on the last of three pages, +1 gives 3
    // and the page stays.
    if (next >= 0 && next < m_review.pages.size())
        setPageID(m_review.pages.at(next).id);
}

void ScreenNotesModel::showPageOfPin(const QString& pinId)
{
    const QUuid id(pinId);
    for (const pellandrine::ReviewPage& page : std::as_const(m_review.pages)) {
        for (const pellandrine::ReviewPin& pin : page.pins) {
            if (pin.id == id) {
                setPageID(page.id);
                return;
            }
        }
    }
}

QString ScreenNotesModel::addPin(QPointF location, QSizeF size)
{
    if (pageIndex() < 0)
        return {};
    std::optional<QUuid> added;
    // `edit` runs the change before it returns, so capturing `added` by reference is sound and the
    // id is ready below.
    edit([&](pellandrine::ScreenReview& review) {
        added = review.addPin(*m_pageID, pellandrine::NormalizedPoint::inArea(location, size));
    });
    return added ? added->toString(QUuid::WithoutBraces) : QString();
}

void ScreenNotesModel::movePin(const QString& pinId, QPointF location, QSizeF size)
{
    edit([&](pellandrine::ScreenReview& review) {
        review.movePin(QUuid(pinId), pellandrine::NormalizedPoint::inArea(location, size));
    });
}

void ScreenNotesModel::setText(const QString& pinId, const QString& text)
{
    edit([&](pellandrine::ScreenReview& review) { review.setText(text, QUuid(pinId)); });
}

void ScreenNotesModel::deletePin(const QString& pinId)
{
    edit([&](pellandrine::ScreenReview& review) { review.deletePin(QUuid(pinId)); });
}

QRectF ScreenNotesModel::spanning(QPointF from, QPointF to, QSizeF size) const
{
    const pellandrine::NormalizedRect rect = pellandrine::NormalizedRect::spanning(
        pellandrine::NormalizedPoint::inArea(from, size), pellandrine::NormalizedPoint::inArea(to, size));
    return {rect.x, rect.y, rect.width, rect.height};
}

void ScreenNotesModel::addHighlight(QRectF rect)
{
    if (pageIndex() < 0)
        return;
    edit([&](pellandrine::ScreenReview& review) {
        // The numbers go in unconverted, so `rect` must already be in the normalized units that
        // `spanning` returns.
        review.addHighlight(*m_pageID, {rect.x(), rect.y(), rect.width(), rect.height()});
    });
}

void ScreenNotesModel::deleteHighlight(int index)
{
    if (pageIndex() < 0)
        return;
    // The index counts within the page on show, so that page's id goes with it.
    edit([&](pellandrine::ScreenReview& review) { review.deleteHighlight(index, *m_pageID); });
}

} // namespace quorvelle
