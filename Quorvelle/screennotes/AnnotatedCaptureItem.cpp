#include "AnnotatedCaptureItem.h"

#include "ReviewRenderer.h"
#include "ScreenNotesModel.h"

#include <QtGui/QPainter>

namespace quorvelle {

AnnotatedCaptureItem::AnnotatedCaptureItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void AnnotatedCaptureItem::setModel(ScreenNotesModel* model)
{
    if (model == m_model)
        return;
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_model = model;
    if (model) {
        for (auto signal : {&ScreenNotesModel::reviewChanged, &ScreenNotesModel::imagesChanged,
                            &ScreenNotesModel::pageIDChanged})
            m_connections.append(connect(model, signal, this, [this] { update(); }));
    }
    emit modelChanged();
    update();
}

void AnnotatedCaptureItem::setPinSize(double size)
{
    if (size == m_pinSize)
        return;
    m_pinSize = size;
    emit pinSizeChanged();
    update();
}

void AnnotatedCaptureItem::paint(QPainter* painter)
{
    if (!m_model)
        return;
    const std::optional<pellandrine::ReviewPage> page = m_model->page();
    if (!page)
        return;
    ReviewRenderer::draw(*painter,
                         ReviewRenderer::AnnotatedCapture{m_model->images().value(page->id), *page, m_model->review(),
                                                          m_pinSize},
                         QRectF(0, 0, width(), height()));
}

} // namespace quorvelle
