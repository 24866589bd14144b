#include "ScreenNotesModel.h"

#include "clock/DateText.h"

#include <algorithm>

namespace quorvelle {

ScreenNotesModel::ScreenNotesModel(const QDateTime& started, QObject* parent)
    : QObject(parent)
    , m_started(started)
{
}

void ScreenNotesModel::setReview(const pellandrine::ScreenReview& review)
{
    if (review == m_review)
        return;
    m_review = review;
    emit reviewChanged();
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

std::optional<pellandrine::ReviewPage> ScreenNotesModel::page() const
{
    const int index = pageIndex();
    if (index < 0)
        return std::nullopt;
    return m_review.pages.at(index);
}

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
    if (index < 0)
        return;
    const QUuid id = *m_pageID;
    m_review.removePage(id);
    m_images.remove(id);
    emit reviewChanged();
    emit imagesChanged();
    if (m_review.pages.isEmpty())
        setPageID(std::nullopt);
    else
        setPageID(m_review.pages.at(std::min<qsizetype>(index, m_review.pages.size() - 1)).id);
}

} // namespace quorvelle
