/*
 * Paints the model's current page into a QML item and keeps the rectangle its picture takes up. A
 * new model, its picture and page signals and a change of geometry all lead to pictureChanged(),
 * which works that rectangle out again and asks for a repaint. paint() reads the page, picture and
 * review from the model each time, so of these only the rectangle is stored here; it also shapes
 * the rounded corners.
 */
#include "AnnotatedCaptureItem.h"

#include "ReviewRenderer.h"
#include "ScreenNotesModel.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace quorvelle {

AnnotatedCaptureItem::AnnotatedCaptureItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void AnnotatedCaptureItem::setModel(ScreenNotesModel* model)
{
    if (model == m_model)
        return;
    // The old model may live on, and without this its signals would still redraw the item.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_model = model;
    if (model) {
        // Without marks an edit of the review leaves the picture as it is: no redraw per pin move.
        m_connections.append(connect(model, &ScreenNotesModel::reviewChanged, this, [this] {
            if (m_marks)
                update();
        }));
        for (auto signal : {&ScreenNotesModel::imagesChanged, &ScreenNotesModel::pageIDChanged})
            m_connections.append(connect(model, signal, this, &AnnotatedCaptureItem::pictureChanged));
    }
    emit modelChanged();
    pictureChanged();
}

void AnnotatedCaptureItem::setMarks(bool marks)
{
    if (marks == m_marks)
        return;
    m_marks = marks;
    emit marksChanged();
    update();
}

void AnnotatedCaptureItem::setCornerRadius(double radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
    update();
}

void AnnotatedCaptureItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    pictureChanged();
}

void AnnotatedCaptureItem::pictureChanged()
{
    QRectF picture;
    if (m_model) {
        if (const std::optional<pellandrine::ReviewPage> page = m_model->page()) {
            const QSizeF pixels = m_model->images().value(page->id).size();
            // A 2000 x 1000 picture in an 800 x 600 item is scaled to 800 x 400 and placed at (0,
            // 100). With no picture, or an item without area, the rectangle stays empty.
            if (!pixels.isEmpty() && width() > 0 && height() > 0) {
                const QSizeF fitted = pixels.scaled(QSizeF(width(), height()), Qt::KeepAspectRatio);
                picture = QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
            }
        }
    }
    if (picture != m_pictureRect) {
        m_pictureRect = picture;
        emit pictureRectChanged();
    }
    // Needed even when the rectangle is the same: another page's picture can have equal
    // proportions.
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
    if (m_cornerRadius > 0 && !m_pictureRect.isEmpty()) {
        QPainterPath corners;
        corners.addRoundedRect(m_pictureRect, m_cornerRadius, m_cornerRadius);
        painter->setRenderHint(QPainter::Antialiasing);
        // The clip holds for everything drawn below, marks included.
        painter->setClipPath(corners);
    }
    // A copy, so that clearing the marks leaves the model's page alone.
    pellandrine::ReviewPage shown = *page;
    if (!m_marks) {
        shown.pins.clear();
        shown.highlights.clear();
    }
    ReviewRenderer::draw(*painter,
                         ReviewRenderer::AnnotatedCapture{m_model->images().value(page->id), shown, m_model->review(),
                                                          m_pinSize},
                         QRectF(0, 0, width(), height()));
}

} // namespace quorvelle
