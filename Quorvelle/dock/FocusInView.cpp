#include "dock/FocusInView.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFocusEvent>
#include <QtQuick/QQuickItem>

#include <algorithm>

namespace quorvelle {

namespace {

// The room left between the control and the view's edge, so its focus ring shows too.
constexpr qreal kRoom = 8;

// The new start of the view along one axis: the least move that shows [start, end), within what
// the view can scroll to ([least, most]).
qreal revealedStart(qreal position, qreal size, qreal start, qreal end, qreal least, qreal most)
{
    qreal moved = position;
    if (end - start + 2 * kRoom > size) {
        // Taller than the view (an editor that scrolls itself): left where it is while any of it
        // shows, else its top.
        if (start < size && end > 0)
            return position;
        moved = position + start - kRoom;
    } else if (start - kRoom < 0)
        moved = position + start - kRoom;
    else if (end + kRoom > size)
        moved = position + end + kRoom - size;
    return std::clamp(moved, least, std::max(least, most));
}

// Scrolls one view (a Flickable, a ListView) to show `rect`, in the view's coordinates.
void scrollTo(QQuickItem* view, const QRectF& rect)
{
    const auto number = [view](const char* name) { return view->property(name).toReal(); };
    const qreal height = view->height();
    const qreal width = view->width();
    if (number("contentHeight") > height) {
        const qreal least = number("originY") - number("topMargin");
        const qreal most = number("originY") + number("contentHeight") + number("bottomMargin") - height;
        const qreal y = revealedStart(number("contentY"), height, rect.top(), rect.bottom(), least, most);
        if (y != number("contentY"))
            view->setProperty("contentY", y);
    }
    if (number("contentWidth") > width) {
        const qreal least = number("originX") - number("leftMargin");
        const qreal most = number("originX") + number("contentWidth") + number("rightMargin") - width;
        const qreal x = revealedStart(number("contentX"), width, rect.left(), rect.right(), least, most);
        if (x != number("contentX"))
            view->setProperty("contentX", x);
    }
}

} // namespace

FocusInView::FocusInView(QObject* parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

FocusInView::~FocusInView()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void FocusInView::reveal(QQuickItem* item)
{
    if (!item)
        return;
    // Innermost first: a view inside another is scrolled before the outer one places it.
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable"))
            continue;
        const QRectF rect = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
        scrollTo(view, rect);
    }
}

bool FocusInView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason)
        return false;
    if (auto* item = qobject_cast<QQuickItem*>(watched))
        reveal(item);
    return false;
}

} // namespace quorvelle
